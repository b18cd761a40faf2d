/*
 * Puts the value of a shared variable into a UI text. The listener base calls ValueChanged on
 * enabling and on each change; that turns the value into a string with Format and hands it to the
 * text. A displayer for another look overrides Format alone.
 */
#pragma once

#include "engine/ui/graphics/Text.h"
#include "sync/syncvars/VarListener.h"

namespace Orvane::Common::SyncVars {

/// Shows a variable's value in a text.
template <class Var>
class VarDisplayer : public VarListener<Var> {
public:
    using Value = VarListener<Var>::Value;

    static void Describe(Type<VarDisplayer>& type) {
        type.Field("variable", &VarDisplayer::variable);
        type.Field("displayText", &VarDisplayer::displayText);
    }

    Ref<ui::Text> displayText;

private:
    virtual std::string Format(const Value& value) const { return ToText(value); }
    // Final, so that a derived class can't bypass the check for a missing text.
    void ValueChanged(Value value) final {
        if (displayText) displayText->SetText(Format(value));
    }
};

class UIBoolVarDisplayer : public VarDisplayer<BoolVar> {
public:
    static void Describe(Type<UIBoolVarDisplayer>& type) {
        type.Base<VarDisplayer>();
        type.Field("trueText", &UIBoolVarDisplayer::trueText);
        type.Field("falseText", &UIBoolVarDisplayer::falseText);
    }

    std::string trueText = "true", falseText = "false";

private:
    std::string Format(const bool& value) const override { return value ? trueText : falseText; }
};

class UIFloatVarDisplayer : public VarDisplayer<FloatVar> {
public:
    static void Describe(Type<UIFloatVarDisplayer>& type) {
        type.Base<VarDisplayer>();
        type.Field("format", &UIFloatVarDisplayer::format);
    }

    std::string format = "{0}";

private:
    // A plain replacement, not a format call: "Speed {0}" gets the number in place of {0}, a
    // specifier such as {0:F2} is left as it stands, and a format without {0} shows no number.
    std::string Format(const float& value) const override { return ReplaceAll(format, "{0}", ToText(value)); }
};

class UIIntVarDisplayer : public VarDisplayer<IntVar> {};
class UIStringVarDisplayer : public VarDisplayer<StringVar> {};
/// Despite its name it shows a text variable.
class UIQuaternionVarDisplayer : public VarDisplayer<StringVar> {};

class UIVector3VarDisplayer : public VarDisplayer<Vector3Var> {
    std::string Format(const Vec3& v) const override {
        return fmt::format("(x:{0}, y:{1}, z:{2})", ToText(v.x), ToText(v.y), ToText(v.z));
    }
};

}  // namespace Orvane::Common::SyncVars
