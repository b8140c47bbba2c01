/*
 * Checks the layout that the inspect command prints as JSON for a widget. A test usually writes a
 * snapshot into a temporary container, runs the command with a fixed time and then searches the
 * tree under "root" for texts, buttons and fonts. The time matters because the same snapshot gives
 * habits before its validUntil and a message from then on. Wrong arguments go through the
 * container's plain run instead, as its inspect helper expects success and parses the output.
 */
#include "cli/drawing_commands/widget_container.hpp"
#include "face/visuals/inspected_view.hpp"

#include <gtest/gtest.h>

using namespace inspected_view;
using tavrin::testing::currentExample;
using tavrin::testing::exampleNow;
using tavrin::testing::WidgetContainer;

namespace {

// True when the widget shows this one text and nothing else, next to the checklist symbol.
// Comparing the whole list of texts means that a habit left over beside the message makes it
// false.
bool showsMessage(const json& widget, const std::string& text)
{
    return textsIn(widget["root"]) == std::vector<std::string>{text} &&
           nodesOfType(widget["root"], "image").at(0)["symbol"] == "checklist";
}

} // namespace

TEST(InspectCommand, lays_out_the_entry_of_a_timeline_request_for_each_family)
{
    WidgetContainer container;
    container.writeSnapshot(currentExample());
    struct Case {
        std::string family;
        std::string name;
        json size;
        std::size_t buttons;
    };
    // The example's medium shows two open and two done rows, three of them pressable; the large
    // shows all six rows, of which the timed and the avoid habit are not.
    const Case cases[] = {{"small", "systemSmall", {170, 170}, 0},
                          {"medium", "systemMedium", {364, 170}, 3},
                          {"large", "systemLarge", {364, 382}, 4}};
    // The family is given by its short name and comes back in its long one, so "small" is answered
    // with "systemSmall". Without --appearance the layout is the light one.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.family);
        const json widget = container.inspect({"--family", item.family, "--now", exampleNow});
        EXPECT_EQ(widget["family"], item.name);
        EXPECT_EQ(widget["size"], item.size);
        EXPECT_EQ(widget["appearance"], "light");
        EXPECT_EQ(widget["background"], "#FFFFFF");
        EXPECT_EQ(widget["url"], "tavrin://open");
        EXPECT_EQ(nodesOfType(widget["root"], "button").size(), item.buttons);
        EXPECT_EQ(textNode(widget["root"], "2 of 5 done")["type"], "text");
    }
    const json small = container.inspect({"--family", "small", "--now", exampleNow});
    EXPECT_EQ(textNode(small["root"], "Drink water")["font"]["size"], 11) << "the next habit";
    // The family and the snapshot are the same as in the medium case above, so the changed
    // background comes from --appearance alone.
    const json dark =
        container.inspect({"--family", "medium", "--appearance", "dark", "--now", exampleNow});
    EXPECT_EQ(dark["background"], "#18181B");
}

TEST(InspectCommand, shows_a_message_for_waiting_and_stale_and_the_sample_for_a_placeholder)
{
    WidgetContainer container;
    // Nothing has been written to the container yet, which is what makes the command ask for the
    // app to be opened.
    for (const std::string family : {"small", "medium", "large"}) {
        SCOPED_TRACE(family);
        EXPECT_TRUE(showsMessage(container.inspect({"--family", family}),
                                 "Open Tavrin to see your habits here."));
    }
    container.writeSnapshot(currentExample());
    // This instant is exactly the validUntil that currentExample sets, so the test also fixes the
    // boundary: a snapshot is already stale at that moment, not just after it.
    EXPECT_TRUE(
        showsMessage(container.inspect({"--family", "large", "--now", "2025-03-02T00:00:00Z"}),
                     "Open Tavrin to bring today’s habits up to date."));
    // A snapshot request without --preview still reads the container and so gets the same message
    // as a timeline request.
    EXPECT_TRUE(showsMessage(container.inspect({"--family", "large", "--request", "snapshot",
                                                "--now", "2025-03-02T00:00:00Z"}),
                             "Open Tavrin to bring today’s habits up to date."));

    // With --preview the stale container no longer matters and the sample is shown. The time is
    // kept the same as above, so that --preview is the one difference.
    const json preview = container.inspect({"--family", "large", "--request", "snapshot",
                                            "--preview", "--now", "2025-03-02T00:00:00Z"});
    const json placeholder = container.inspect({"--family", "large", "--request", "placeholder"});
    // "Meditate" belongs to the sample and "No sugar" to the snapshot in the container. Checking
    // both shows that the sample replaces the container's habits and is not mixed with them.
    for (const json& widget : {preview, placeholder}) {
        const auto texts = textsIn(widget["root"]);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Meditate"), texts.end())
            << "the sample's habits";
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "No sugar"), texts.end())
            << "not the container's";
    }
}

TEST(InspectCommand, numbers_and_texts_follow_the_locale)
{
    WidgetContainer container;
    WidgetSnapshot snapshot = currentExample();
    // A value above a thousand is needed to see the shortened form: 1500 becomes "1.5k" in English
    // and "1,5k" in German. The count of done habits is left alone, so the share stays 2 of 5, or
    // 40%.
    snapshot.habits[0].value = 1500;
    snapshot.habits[0].target = 3000;
    container.writeSnapshot(snapshot);
    const json english = container.inspect({"--family", "medium", "--now", exampleNow});
    EXPECT_EQ(textNode(english["root"], "40%")["font"]["size"], 13.2);
    EXPECT_EQ(textNode(english["root"], "1.5k")["type"], "text");

    const json german = container.inspect({"--family", "large", "--now", exampleNow},
                                          {"LANGUAGE=de", "LC_ALL=de_DE.UTF-8"});
    const auto root = german["root"];
    // German puts a no-break space between the number and the percent sign, so a search with an
    // ordinary space would not find this text.
    EXPECT_EQ(textNode(root, "40\u00A0%")["font"]["size"], 10.56);
    EXPECT_EQ(textNode(root, "1,5k")["type"], "text");
    EXPECT_EQ(textNode(root, "Heute")["font"]["size"], 15);
    EXPECT_EQ(textNode(root, "2 von 5 erledigt")["type"], "text");
}

TEST(InspectCommand, size_can_be_overridden)
{
    WidgetContainer container;
    container.writeSnapshot(currentExample());
    const json widget =
        container.inspect({"--family", "medium", "--size", "400x200", "--now", exampleNow});
    EXPECT_EQ(widget["size"], json({400, 200}));
    // The root has to fill the size asked for; a changed "size" over a layout still made for 364
    // by 170 would fail here.
    EXPECT_EQ(widget["root"]["frame"], frameOf(0, 0, 400, 200));
}

TEST(InspectCommand, rejects_what_it_cannot_use)
{
    WidgetContainer container;
    // The command name comes first because run inserts the container option right after the first
    // element. Among the values, "systemSmall" is a name for output and not for input, "0x100" has
    // no width, "100x" lacks a height, and "nanxinf" consists of words that common number parsers
    // accept as floating-point values.
    const std::vector<std::vector<std::string>> wrong = {
        {"inspect"},
        {"inspect", "--family", "huge"},
        {"inspect", "--family", "systemSmall"},
        {"inspect", "--family", "small", "--appearance", "auto"},
        {"inspect", "--family", "small", "--size", "0x100"},
        {"inspect", "--family", "small", "--size", "100x"},
        {"inspect", "--family", "small", "--size", "100000x100"},
        {"inspect", "--family", "small", "--size", "nanxinf"},
        {"inspect", "--family", "small", "--now", "yesterday"},
        {"inspect", "--family", "small", "--request", "preview"},
        {"inspect", "--family", "small", "extra"},
    };
    for (const auto& arguments : wrong) {
        SCOPED_TRACE(arguments.back());
        const auto outcome = container.run(arguments);
        EXPECT_EQ(outcome.exitStatus, 2);
        // A refused call prints no part of a layout, so a program reading the standard output
        // never mistakes an error for a result.
        EXPECT_TRUE(outcome.standardOutput.empty());
        EXPECT_NE(outcome.standardError.find("Usage: tavrin-widget inspect"), std::string::npos);
    }
}
