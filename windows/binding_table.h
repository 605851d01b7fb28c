#pragma once

#include <span>
#include <string>
#include <string_view>

#include "document/number_text.h"
#include "windows/window_fields.h"

namespace orvalo {

// A window is one table of bindings: a row per control with its id, place, text, mnemonic,
// tooltip and the document value it fills and reads. The window's record, its Fill and its
// Read all come from the one table, so a control is added in one row. The rows stand in
// reading order, which is the order Tab visits them in.

struct Place {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where a control's value lives in the model, as the control's text: get when the window is
// filled, put when it is read back. Either may be missing (a status only shown, a button).
template <class Model>
struct Value {
    std::string (*get)(const Model&) = nullptr;
    void (*put)(Model&, const std::string&) = nullptr;
};

// How a check box or radio button stands for its value's text: checked when the text is (or
// is not, or is the number of) `word`. Read back, a checked one writes `on` and an unchecked
// check box `off`; an unchecked radio button writes nothing, its checked neighbour does.
struct Switch {
    enum class Test { Is, IsNot, IsNumber };
    Test test = Test::Is;
    std::string_view word;
    std::string_view on;
    std::string_view off;

    bool Checks(std::string_view text) const {
        switch (test) {
            case Test::IsNot:
                return text != word;
            case Test::IsNumber:
                return Val(text) == Val(word);
            case Test::Is:
                break;
        }
        return text == word;
    }
};

// One row: written as Binding(id, kind, text, place) with what else the control has chained
// on, .Key("W").Tip("…").Bind(value, switch).
template <class Model>
struct Binding {
    int id = 0;  // 0 for statics never addressed
    ControlKind kind = ControlKind::Static;
    std::string_view text;
    Place place;
    std::string_view mnemonic;  // the letter underlined in the text (UTF-8); empty for none
    std::string_view tooltip;
    Value<Model> value;
    Switch check;
    // What a control without a text of its own is, as a screen reader names it.
    std::string_view name;
    // A drop-down list's items, joined by "|", when they are not the text.
    std::string (*items)() = nullptr;
    // 0: always there; else only in a window built with all of these flags.
    unsigned when = 0;

    constexpr Binding(int id_, ControlKind kind_, std::string_view text_, Place place_)
        : id(id_), kind(kind_), text(text_), place(place_) {}
    constexpr Binding Key(std::string_view letter) const {
        Binding b = *this;
        b.mnemonic = letter;
        return b;
    }
    constexpr Binding Tip(std::string_view tip) const {
        Binding b = *this;
        b.tooltip = tip;
        return b;
    }
    constexpr Binding Bind(Value<Model> v, Switch s = {}) const {
        Binding b = *this;
        b.value = v;
        b.check = s;
        return b;
    }
    constexpr Binding Name(std::string_view n) const {
        Binding b = *this;
        b.name = n;
        return b;
    }
    constexpr Binding Items(std::string (*list)()) const {
        Binding b = *this;
        b.items = list;
        return b;
    }
    constexpr Binding When(unsigned flags) const {
        Binding b = *this;
        b.when = flags;
        return b;
    }
};

template <class Model>
using BindingTable = std::span<const Binding<Model>>;

// Statics and status lines only show a text; they take no input.
inline bool ShowsText(ControlKind kind) {
    return kind == ControlKind::Static || kind == ControlKind::Status;
}

template <class Model>
void AddControls(WindowSpec& layout, BindingTable<Model> rows, unsigned flags = 0) {
    for (const Binding<Model>& row : rows) {
        if ((row.when & flags) != row.when) continue;
        ControlSpec c;
        c.id = row.id;
        c.kind = row.kind;
        c.text = row.items != nullptr ? row.items() : std::string(row.text);
        c.x = row.place.x;
        c.y = row.place.y;
        c.width = row.place.width;
        c.height = row.place.height;
        c.tabStop = !ShowsText(row.kind);  // every control but the texts
        c.mnemonic = std::string(row.mnemonic);
        c.tooltip = std::string(row.tooltip);
        c.name = std::string(row.name);
        layout.controls.push_back(std::move(c));
    }
}

inline bool IsSwitch(ControlKind kind) {
    return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

template <class Model>
void FillFrom(BindingTable<Model> rows, WindowFields& fields, const Model& model) {
    for (const Binding<Model>& row : rows) {
        if (row.value.get == nullptr) continue;
        const std::string text = row.value.get(model);
        if (IsSwitch(row.kind))
            fields.SetChecked(row.id, row.check.Checks(text));
        else
            fields.SetText(row.id, text);
    }
}

template <class Model>
void ReadInto(BindingTable<Model> rows, const WindowFields& fields, Model& model) {
    for (const Binding<Model>& row : rows) {
        if (row.value.put == nullptr || !fields.Has(row.id)) continue;
        if (row.kind == ControlKind::CheckBox)
            row.value.put(model,
                          std::string(fields.Checked(row.id) ? row.check.on : row.check.off));
        else if (row.kind == ControlKind::RadioButton) {
            if (fields.Checked(row.id)) row.value.put(model, std::string(row.check.on));
        } else
            row.value.put(model, fields.Text(row.id));
    }
}

}  // namespace orvalo
