#pragma once

#include <deque>

#include "devtools/Prelude.h"
#include "engine/ui/graphics/Text.h"

namespace Orvane {

/// Shows the latest lines of the log in a text, newest last: what a developer tool reports there appears on its panel.
/// Warnings are amber and errors red.
class LogView : public Component {
public:
    static void Describe(Type<LogView>& type);

    void Clear();

    Ref<ui::Text> text;
    int lines = 12;
    /// Only lines whose object's label or text holds this, if set.
    std::string filter;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Add(const LogEntry& entry);

    std::deque<std::string> shown;
};

}  // namespace Orvane
