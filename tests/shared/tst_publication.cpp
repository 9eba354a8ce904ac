// A form's publication: its fields take only components of their class, and its handlers are
// found by name and by the event's parameters together.
#include "shared/Publication.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A small class tree and one form, with a published field and two published handlers, exercise the
// publication. TestForm::Published() builds it from member pointers, and the tests look entries up
// by name and apply them to a form of their own. The last test passes a parsed definition through
// bindHandler, giveComponent and checkFields, which report a misfit by throwing DefinitionError.
// There the order counts: checkFields succeeds only once List has been given a component.
struct Object {
    virtual ~Object() = default;
};
struct Control : Object {};
struct Form : Object {};
struct ComboBox : Control {};
struct Label : Control {};

// The event types as the class library names them, over this test's own classes.
struct Events {
    using Notify = std::function<void(Object* Sender)>;
    using MeasureItem = std::function<void(Control* Control, int Index, int& Height)>;
    using DrawItem = std::function<void(Control* Control, int Index)>;
};
using Publication = TPublicationOf<Form, Object>;

struct TestForm : Form {
    // Null means not yet given. The form does not own the component, which in these tests is a
    // local variable.
    ComboBox* List = nullptr;
    int shown = 0;

    // The result depends on Index, so a caller can tell that the index arrived and that the height
    // was written back.
    void Measure(Control* /*Control*/, int Index, int& Height) { Height = Index * 10; }
    void Show(Object* /*Sender*/) { ++shown; }

    static const Publication& Published() {
        // Built on the first call and shared by all forms: member pointers belong to the class, so
        // the form is passed in with each use.
        static const Publication published = Publication("TestForm")
                                                 .Component("List", &TestForm::List)
                                                 .Handler("Measure", &TestForm::Measure)
                                                 .Handler("Show", &TestForm::Show);
        return published;
    }
};

}  // namespace

TEST(Publication, FieldTakesOnlyItsClass) {
    TestForm form;
    const Publication::Field* field = TestForm::Published().field("List");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(TestForm::Published().field("Other"), nullptr);
    EXPECT_FALSE(field->isSet(form));
    Label label;
    // A Label is a Control but no ComboBox; the refusal must also leave the field null.
    EXPECT_FALSE(field->assign(form, label));
    EXPECT_EQ(form.List, nullptr);
    ComboBox list;
    EXPECT_TRUE(field->assign(form, list));
    EXPECT_EQ(form.List, &list);
    EXPECT_TRUE(field->isSet(form));
    // The recorded type is the class pointed to, not the pointer type.
    EXPECT_EQ(field->type, std::type_index(typeid(ComboBox)));
}

TEST(Publication, HandlerBindsByNameAndParameters) {
    TestForm form;
    const Publication& published = TestForm::Published();
    // The height comes back through the reference.
    const auto measure = published.handler<Events::MeasureItem>(form, "Measure");
    ASSERT_TRUE(measure.has_value());
    int height = 0;
    (*measure)(nullptr, 3, height);
    EXPECT_EQ(height, 30);

    const auto show = published.handler<Events::Notify>(form, "Show");
    ASSERT_TRUE(show.has_value());
    (*show)(&form);
    EXPECT_EQ(form.shown, 1);

    // Measure exists but does not take a lone Object*, Show exists but does not take a control and
    // an index, and Hide is not published at all. All three give an empty optional.
    EXPECT_FALSE(published.handler<Events::Notify>(form, "Measure").has_value());
    EXPECT_FALSE(published.handler<Events::DrawItem>(form, "Show").has_value());
    EXPECT_FALSE(published.handler<Events::Notify>(form, "Hide").has_value());
}

// What a loader reports of a definition that does not fit the form, in the same words on either
// platform.
TEST(Publication, FaultsOfADefinitionThatDoesNotFitTheForm) {
    const std::string json = R"({"class": "TestForm", "name": "F", "properties": {},
        "events": {"OnShow": "Measure"},
        "components": [{"class": "TLabel", "name": "List"}]})";
    const shared::FormDescription description = shared::ReadFormDescription(json, "TestForm");
    // Turns the outcome into text, so that success can be compared like a fault. Any other
    // exception passes through and fails the test.
    const auto faultOf = [](auto&& load) {
        try {
            load();
        } catch (const shared::DefinitionError& error) {
            return std::string(error.what());
        }
        return std::string("no fault");
    };
    TestForm form;
    const Publication& published = TestForm::Published();
    EXPECT_EQ(faultOf([&] {
                  shared::bindHandler<Events::Notify>(published, form, description.events[0]);
              }),
              "window definition of TestForm, 'OnShow': TestForm has no handler void "
              "Measure(TObject*)");
    Label label;
    const auto nameOf = [](std::type_index type) {
        return std::string_view(type == typeid(ComboBox) ? "TComboBox" : "?");
    };
    EXPECT_EQ(faultOf([&] {
                  shared::giveComponent(published, form, label, description.components[0], nameOf);
              }),
              "window definition of TestForm, component 'List': is a TLabel, but the form's field "
              "of that name is a TComboBox*");
    // The refused label left the field null, so List still counts as missing.
    EXPECT_EQ(faultOf([&] { shared::checkFields(published, form, description.where); }),
              "window definition of TestForm: no component for the form's field 'List'");
    ComboBox list;
    // The description still says TLabel, yet the ComboBox is accepted: the object handed over
    // decides, not the class written in the definition.
    shared::giveComponent(published, form, list, description.components[0], nameOf);
    EXPECT_EQ(faultOf([&] { shared::checkFields(published, form, description.where); }),
              "no fault");
}
