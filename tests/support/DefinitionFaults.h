// Faulty window definitions that both platforms' loaders must refuse alike: each row makes one
// change to the program's own definition (resources/Unit2.json), the first occurrence of a text
// replaced by another, and names what the error must say. The Qt test (tests/tst_definition.cpp)
// and the Windows one (tests/win32/tst_loader.cpp) run every row.
#pragma once

#include <string>

// Holds the loader's refusal cases as plain constant data, so that code for either platform can
// loop over them without sharing a test framework. A row works on the definition's raw text before
// it is parsed: the search text has to match character for character, spaces and line breaks
// included, and an empty replacement deletes the match. The expected message is a fragment, since
// some rows begin in the middle of a sentence. The pointers refer to string literals, so nothing
// has to be freed.
struct DefinitionFault {
    const char* what;
    const char* from;
    const char* to;
    const char* message;
};

// The raw strings keep their line breaks and indentation, so reindenting them or the definition
// stops a row from matching. Except where the syntax is part of the case, the changed text has to
// stay valid JSON, or parsing would fail before the intended check: the row that deletes Label1
// therefore takes the comma after its closing brace too, and the OnClick row closes "properties"
// before it adds "events". Similar rows reach different checks: ItemHeight "16" fails for its
// type, while 0 is a whole number that the list itself refuses.
inline constexpr DefinitionFault DefinitionFaults[] = {
    {"a handler the form lacks", R"("FormShow")", R"("FormHide")",
     "'OnShow': TForm1 has no handler void FormHide(TObject*)"},
    {"a handler of another signature", R"("OnDrawItem": "ComboBox1DrawItem")",
     R"("OnDrawItem": "ComboBox1MeasureItem")",
     "has no handler void ComboBox1MeasureItem(TWinControl*,int,TRect,TOwnerDrawState)"},
    {"a handler of another kind", R"("OnShow": "FormShow")", R"("OnShow": "ComboBox1DrawItem")",
     "'OnShow': TForm1 has no handler void ComboBox1DrawItem(TObject*)"},
    {"a component under another name than the form's field", R"("name": "Label1")",
     R"("name": "Label2")", "no component for the form's field 'Label1'"},
    {"a component of another class than its field", R"("class": "TLabel",
      "name": "Label1",
      "properties": {
        "Left": 105, "Top": 213, "Width": 126, "Height": 13,
        "Caption": "偶本意要做这样：——————》"
      })",
     R"("class": "TImage", "name": "Label1", "properties": {})",
     "component 'Label1': is a TImage, but the form's field of that name is a TLabel*"},
    {"a field left without a component", R"(
    {
      "class": "TLabel",
      "name": "Label1",
      "properties": {
        "Left": 105, "Top": 213, "Width": 126, "Height": 13,
        "Caption": "偶本意要做这样：——————》"
      }
    },)",
     "", "no component for the form's field 'Label1'"},
    {"a class the library lacks", R"("class": "TImage",
      "name": "Image1")",
     R"("class": "TButton",
      "name": "Image1")",
     "component 'Image1': unknown class TButton"},
    {"a setting the class does not take", R"("Hint": "The entries' picture: a closed folder")",
     R"("Hint": "The entries' picture: a closed folder", "Stretch": true)",
     "component 'Image1', 'Stretch': TImage has no such setting"},
    {"a setting only the platform's own control has",
     R"("Hint": "The entries' picture: a closed folder")",
     R"("Hint": "The entries' picture: a closed folder", "visible": false)",
     "component 'Image1', 'visible': TImage has no such setting"},
    {"an event as a setting", R"("ItemIndex": 0,)",
     R"("ItemIndex": 0, "OnDrawItem": "ComboBox1DrawItem",)",
     "'OnDrawItem': TComboBox has no such setting"},
    {"an event the class does not have", R"("Hint": "The entries' picture: a closed folder"
      })",
     R"("Hint": "The entries' picture: a closed folder"
      }, "events": {"OnClick": "FormShow"})",
     "component 'Image1', 'OnClick': TImage has no such event"},
    {"a style the list does not have", R"("csOwnerDrawVariable")", R"("csSimple")",
     "'Style': the text \"csSimple\" is not a TComboBoxStyle"},
    {"a text for a number", R"("ItemHeight": 16)", R"("ItemHeight": "16")",
     "'ItemHeight': expected a whole number, found the text \"16\""},
    {"a row height the list refuses", R"("ItemHeight": 16)", R"("ItemHeight": 0)",
     "'ItemHeight': Invalid item height 0"},
};
