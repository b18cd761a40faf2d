#pragma once

#include "engine/ui/graphics/Text.h"
#include "workspace/Prelude.h"

namespace Quendral::Orvane {

/// A question that an object asks on its own canvas, answered with one of two buttons. It hides itself after either.
class ConfirmPanel : public Component {
public:
    static void Describe(Type<ConfirmPanel>& type);

    void Open(std::string_view title, std::string_view message, std::string_view cancel, std::string_view ok,
              std::function<void()> onOk);
    void Confirm();
    void Cancel();
    bool IsOpen() const { return Owner().ActiveSelf(); }

    Ref<ui::Text> titleText, messageText, cancelText, okText;

private:
    std::function<void()> onOk;
};

}  // namespace Quendral::Orvane
