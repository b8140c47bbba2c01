/*
 * Shows the dialog in which a habit is added or edited, and turns its controls back into a draft.
 * runHabitForm has buildForm fill the controls from the given draft, then runs a loop: each Save
 * reads them through readForm and hands the result to the caller's submit, until that succeeds or
 * the dialog is left. FormControls carries the widget pointers between these steps and into the
 * handler that follows the kind. A failure to read and a failure to store end in the same error
 * label, with what was typed still in place.
 */
#include "app/window/habit_form.hpp"

#include "app/window/accessible_names.hpp"
#include "app/window/icon_choices.hpp"
#include "app/window/icon_markup.hpp"
#include "core/palette/palette.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace tavrin::app {

namespace {

// The upper end of the spin button's range. A draft with 2000000 is shown, and then saved, as
// 1000000.
constexpr int largestTarget = 1'000'000;
constexpr int formSpacing = 6;
constexpr int formBorder = 12;
constexpr int pickerGlyphSize = 14;
constexpr int pickerColumns = 4;
// The ids of the chooser's rows, paired by index with kindLabels. They must stay the words that
// toString and kindFromString use, and showFieldsOfKind compares against "count" and "duration".
constexpr std::array kindNames{"check", "count", "duration", "avoid"};
constexpr std::array kindLabels{"Check: done or not", "Count: times a day",
                                "Duration: minutes a day", "Avoid: keep from doing"};
// The days have no mnemonics of their own: the week has more letters in
// common with the fields than are left. "Due on" reaches Monday, Tab the rest.
constexpr std::array weekdayLabels{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// Spoken in full in place of the short labels, in the same order: index 0 is Monday, which is also
// bit 0 of a WeekdaySet.
constexpr std::array weekdayNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                  "Friday", "Saturday", "Sunday"};

// Borrowed pointers: the widgets belong to the dialog, so none may be used once it is destroyed.
struct FormControls {
    GtkWidget* name;
    GtkWidget* kind;
    GtkWidget* target;
    GtkWidget* unit;
    // The combo box itself; the text that counts is in the entry inside it.
    GtkWidget* icon;
    GtkWidget* colour;
    GtkWidget* timer;
    std::array<GtkWidget*, daysInWeek> days;
    GtkWidget* error;
};

// A row of the form: a label with a mnemonic, and the control it names,
// which screen readers call by the label's words.
void addRow(GtkGrid* grid, int row, const char* label, GtkWidget* control)
{
    std::string name(label);
    // The underscore only marks the mnemonic: "Co_lour" is spoken as "Colour".
    std::erase(name, '_');
    nameForScreenReaders(control, name);
    GtkWidget* caption = gtk_label_new_with_mnemonic(label);
    gtk_label_set_xalign(GTK_LABEL(caption), 1.0F);
    gtk_label_set_mnemonic_widget(GTK_LABEL(caption), control);
    gtk_widget_set_hexpand(control, TRUE);
    gtk_grid_attach(grid, caption, 0, row, 1, 1);
    gtk_grid_attach(grid, control, 1, row, 1, 1);
}

std::string capitalised(std::string text)
{
    // front() on an empty string is undefined, and so is toupper on a negative char, hence the
    // check and the cast. Only the first byte changes: "teal" becomes "Teal".
    if (!text.empty())
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return text;
}

GtkWidget* kindChooser(WidgetHabit::Kind kind)
{
    GtkWidget* chooser = gtk_combo_box_text_new();
    for (std::size_t index = 0; index < kindNames.size(); ++index)
        gtk_combo_box_text_append(GTK_COMBO_BOX_TEXT(chooser), kindNames[index], kindLabels[index]);
    // Selects by id, not by the number of the enumerator, so the order of the rows is free to
    // differ from that of Kind.
    gtk_combo_box_set_active_id(GTK_COMBO_BOX(chooser), std::string(toString(kind)).c_str());
    return chooser;
}

// The symbols the widget draws, each shown with its glyph; the entry takes a
// name from the list or an emoji.
GtkWidget* iconChooser(std::string_view icon)
{
    enum Column { nameColumn, glyphColumn, columnCount };
    GtkListStore* symbols = gtk_list_store_new(columnCount, G_TYPE_STRING, G_TYPE_STRING);
    for (auto name : drawableSymbolNames()) {
        // A string_view need not end in a null, which the store's string column relies on.
        const std::string text(name);
        // Position -1 appends the row, and the last -1 ends the list of column and value pairs.
        gtk_list_store_insert_with_values(
            symbols, nullptr, -1, nameColumn, text.c_str(), glyphColumn,
            iconMarkup(symbolIcon(text), pickerGlyphSize).c_str(), -1);
    }
    GtkWidget* chooser = gtk_combo_box_new_with_model_and_entry(GTK_TREE_MODEL(symbols));
    // The chooser holds its own reference to the store; giving up ours lets the store go with the
    // chooser.
    g_object_unref(symbols);
    gtk_combo_box_set_entry_text_column(GTK_COMBO_BOX(chooser), nameColumn);
    GtkCellRenderer* glyph = gtk_cell_renderer_text_new();
    gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(chooser), glyph, FALSE);
    // A combo box with an entry already has a renderer for the name, so the glyph is moved to
    // place 0 to stand before it.
    gtk_cell_layout_reorder(GTK_CELL_LAYOUT(chooser), glyph, 0);
    gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(chooser), glyph, "markup", glyphColumn);
    // A long list: columns make it quick to scan.
    gtk_combo_box_set_wrap_width(GTK_COMBO_BOX(chooser), pickerColumns);
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(chooser));
    // The text is set directly and no row is made active, so an emoji, which has no row, shows as
    // well. The scheme is left off: "emoji:🎯" appears as "🎯".
    gtk_entry_set_text(GTK_ENTRY(entry), choiceOfIcon(icon).c_str());
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry), "a symbol from the list, or an emoji");
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    // addRow names only the combo box, but the keyboard lands in this inner entry, which needs a
    // name too.
    nameForScreenReaders(entry, "Icon");
    return chooser;
}

// Rows are added in the order of habitTints, so a row's number is the colour index, which readForm
// takes back with gtk_combo_box_get_active.
GtkWidget* colourChooser(std::int64_t colorIndex)
{
    GtkWidget* chooser = gtk_combo_box_text_new();
    const auto& tints = Palette::habitTints();
    for (std::size_t index = 0; index < tints.size(); ++index)
        gtk_combo_box_text_append(GTK_COMBO_BOX_TEXT(chooser), std::to_string(index).c_str(),
                                  capitalised(tints[index].name).c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(chooser), static_cast<int>(colorIndex));
    return chooser;
}

GtkWidget* textEntry(const std::string& text)
{
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
    // Enter in the field presses the dialog's default button, which runHabitForm sets to Save.
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    return entry;
}

GtkWidget* weekdayBoxes(WeekdaySet weekdays, std::array<GtkWidget*, daysInWeek>& boxes)
{
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, formSpacing);
    for (int day = 0; day < daysInWeek; ++day) {
        boxes[day] = gtk_check_button_new_with_label(weekdayLabels[day]);
        // The shift binds tighter than the "and", so this picks out the day's bit: 21 is 1 + 4 +
        // 16, bits 0, 2 and 4, and ticks Monday, Wednesday and Friday.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(boxes[day]), weekdays >> day & 1);
        nameForScreenReaders(boxes[day], weekdayNames[day]);
        gtk_container_add(GTK_CONTAINER(row), boxes[day]);
    }
    return row;
}

// The draft's target as the spin button holds it; 1 where it is no number.
double targetOf(const HabitDraft& draft)
{
    std::int64_t target = 1;
    // from_chars leaves target alone when it finds no number or one too large, so "" and "abc"
    // give 1, while "30" gives 30.
    std::from_chars(draft.target.data(), draft.target.data() + draft.target.size(), target);
    return static_cast<double>(target);
}

FormControls buildForm(GtkBox* content, const HabitDraft& draft)
{
    FormControls controls{};
    controls.name = textEntry(draft.name);
    controls.kind = kindChooser(draft.kind);
    controls.target = gtk_spin_button_new_with_range(1, largestTarget, 1);
    // The spin button brings a value outside its range to the nearest end: 0 becomes 1.
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(controls.target), targetOf(draft));
    gtk_entry_set_activates_default(GTK_ENTRY(controls.target), TRUE);
    controls.unit = textEntry(draft.unit);
    controls.icon = iconChooser(draft.icon);
    controls.colour = colourChooser(draft.colorIndex);
    controls.timer = gtk_check_button_new_with_mnemonic("Ti_med in the application");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(controls.timer), draft.usesTimer);

    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), formSpacing);
    gtk_grid_set_column_spacing(GTK_GRID(grid), formSpacing * 2);
    gtk_container_set_border_width(GTK_CONTAINER(grid), formBorder);
    auto* rows = GTK_GRID(grid);
    addRow(rows, 0, "_Name", controls.name);
    addRow(rows, 1, "_Kind", controls.kind);
    addRow(rows, 2, "_Target", controls.target);
    addRow(rows, 3, "_Unit", controls.unit);
    addRow(rows, 4, "_Icon", controls.icon);
    addRow(rows, 5, "Co_lour", controls.colour);
    // The check button carries its own caption and mnemonic, so it needs no label in column 0.
    gtk_grid_attach(rows, controls.timer, 1, 6, 1, 1);
    // Not done through addRow: the caption's mnemonic has to lead to the first check box, as the
    // box around the days cannot take the focus.
    GtkWidget* days = weekdayBoxes(draft.weekdays, controls.days);
    GtkWidget* daysCaption = gtk_label_new_with_mnemonic("_Due on");
    gtk_label_set_mnemonic_widget(GTK_LABEL(daysCaption), controls.days.front());
    gtk_label_set_xalign(GTK_LABEL(daysCaption), 1.0F);
    gtk_grid_attach(rows, daysCaption, 0, 7, 1, 1);
    gtk_grid_attach(rows, days, 1, 7, 1, 1);
    // Empty until a Save is refused; it spans both columns so that a long message has room to
    // wrap.
    controls.error = gtk_label_new("");
    gtk_label_set_line_wrap(GTK_LABEL(controls.error), TRUE);
    gtk_label_set_xalign(GTK_LABEL(controls.error), 0.0F);
    gtk_grid_attach(rows, controls.error, 0, 8, 2, 1);
    gtk_box_pack_start(content, grid, TRUE, TRUE, 0);
    return controls;
}

// Reads each control into a fresh draft, greyed ones included. Only the icon can make it fail,
// since the other controls limit what can be entered or take text as it is.
Result<HabitDraft, EditingFailure> readForm(const FormControls& controls)
{
    HabitDraft draft;
    draft.name = gtk_entry_get_text(GTK_ENTRY(controls.name));
    // The id is null when no row is active; that, like an id kindFromString does not know, falls
    // back to check.
    const char* kind = gtk_combo_box_get_active_id(GTK_COMBO_BOX(controls.kind));
    draft.kind = kindFromString(kind ? kind : "").value_or(WidgetHabit::Kind::check);
    // Takes over digits still being typed. The value read below comes from the button's
    // adjustment, which would otherwise hold the number from before the typing.
    gtk_spin_button_update(GTK_SPIN_BUTTON(controls.target));
    draft.target =
        std::to_string(gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(controls.target)));
    draft.unit = gtk_entry_get_text(GTK_ENTRY(controls.unit));
    // The entry's text decides, whether it was typed or put there by picking a row.
    auto icon =
        iconFromChoice(gtk_entry_get_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(controls.icon)))));
    if (!icon)
        return tl::unexpected(icon.error());
    draft.icon = *icon;
    draft.colorIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(controls.colour));
    draft.usesTimer = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls.timer));
    // Built up from no days, one bit for each ticked box: Saturday and Sunday give 32 + 64 = 96.
    draft.weekdays = 0;
    for (int day = 0; day < daysInWeek; ++day)
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls.days[day])))
            draft.weekdays |= static_cast<WeekdaySet>(1 << day);
    return draft;
}

// Only the amount of a count or a duration, and a duration's timer, apply.
void showFieldsOfKind(GtkComboBox* kind, gpointer data)
{
    const auto* controls = static_cast<const FormControls*>(data);
    const char* id = gtk_combo_box_get_active_id(kind);
    // With no active row the id is null and compares as "", which greys out all three fields.
    const std::string_view chosen = id ? id : "";
    const bool counted = chosen == "count" || chosen == "duration";
    // Greying a field keeps its value, so switching the kind to check and back to count brings the
    // same amount back.
    gtk_widget_set_sensitive(controls->target, counted);
    gtk_widget_set_sensitive(controls->unit, counted);
    gtk_widget_set_sensitive(controls->timer, chosen == "duration");
}

} // namespace

void runHabitForm(GtkWindow* parent, std::string_view title, const HabitDraft& draft,
                  const DraftSubmission& submit)
{
    const std::string heading(title);
    GtkWidget* dialog = gtk_dialog_new_with_buttons(
        heading.c_str(), parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL), "_Cancel",
        GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    auto* content = GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog)));
    // Lives on this stack frame while the handler below holds its address. That works because the
    // dialog runs and is destroyed before the function returns.
    FormControls controls = buildForm(content, draft);
    g_signal_connect(controls.kind, "changed", G_CALLBACK(showFieldsOfKind), &controls);
    // buildForm chose the kind before the handler was connected, so the first greying has to be
    // asked for by hand.
    showFieldsOfKind(GTK_COMBO_BOX(controls.kind), &controls);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(controls.name);
    // Any other response, be it Cancel, Escape or closing the dialog, leaves the loop without
    // calling submit.
    while (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        auto read = readForm(controls);
        // submit is called only with a draft that was read in full; a reading error is recast to
        // the type submit returns, so one path below shows both.
        auto stored =
            read ? submit(*read) : Result<void, EditingFailure>(tl::unexpected(read.error()));
        if (stored)
            break;
        gtk_label_set_text(GTK_LABEL(controls.error), stored.error().message.c_str());
    }
    gtk_widget_destroy(dialog);
}

} // namespace tavrin::app
