// The desktop program's boxes: each one a modal GTK 3 message dialog, the
// next shown when the last is answered, as Windows shows its message
// boxes; a web address goes to the desktop's handler.  Files, the clock
// and starting programs are posix.cpp's, and standard output, where the
// options print, terminal.cpp's, as in the terminal program.
//
// The display is opened at the first box, not at the start: a run that
// only hands its date to another year's edition shows no box, and --help
// and --version print to a terminal that may have no display.
#include "platform.h"
#include "posix.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cerrno>

const char ProgramFileSuffix[] = "-gtk";

// Whether gtk_init_check() has succeeded.
static bool DisplayOpen;

// Windows-1250 text as the UTF-8 that GTK shows: up to a zero byte, as a
// message box shows it, with a carriage return (or CR LF) starting a new
// line.  The bytes without a character come out as "?".
static std::string Utf8Text(const std::string &text) {
  const size_t size = std::min(text.size(), text.find('\0'));
  std::string utf8;
  utf8.reserve(size);
  for (size_t i = 0; i < size; i++) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == '\r') {
      if (i + 1 < size && text[i + 1] == '\n')
        i++;
      utf8 += '\n';
      continue;
    }
    char character[6];
    const gint length = g_unichar_to_utf8(UnicodeOfCp1250(byte), character);
    utf8.append(character, static_cast<size_t>(length));
  }
  return utf8;
}

// Opens the display for the first box.  Without one no box can be shown,
// and the run cannot go on as the user would expect it (a Yes/No box
// would count as No): the user is told on standard error, where a
// program started from a terminal or by a login script can be heard, and
// the run ends with status 1.
static void OpenDisplay() {
  if (DisplayOpen)
    return;
  // The dialogs and the windows of all editions are one application to
  // the desktop, which groups them under the menu entry's icon.
  g_set_prgname(program_invocation_short_name);
  gdk_set_program_class("Ranovka");
  // No arguments: the parameters are the program's, and GTK's own
  // options among them (--display, --name) are not taken from it.
  if (!gtk_init_check(nullptr, nullptr)) {
    // The terminal edition of the same year is this name without "-gtk".
    const std::string name = program_invocation_short_name;
    const size_t suffix = name.rfind("-gtk");
    std::string message = name + ": nelze se připojit ke grafickému prostředí (DISPLAY, "
                                 "WAYLAND_DISPLAY), okénka nelze ukázat.\n";
    if (suffix != std::string::npos && suffix > 0 && suffix + 4 == name.size())
      message += "V terminálu ukáže texty " + name.substr(0, suffix) + ".\n";
    // GLib writes UTF-8 in the terminal's character set.
    g_printerr("%s", Utf8Text(message).c_str());
    EndProcess(1);
  }
  gtk_window_set_default_icon_name("ranovka");
  DisplayOpen = true;
}

// The icon that Windows puts into a box of the style: none for a plain
// OK box.
static const char *IconOfStyle(unsigned style) {
  if (style == BoxQuestionYesNo)
    return "dialog-question";
  if (style == BoxExclamation)
    return "dialog-warning";
  return nullptr;
}

int ShowBox(uint32_t, const std::string &text, const std::string &caption,
            unsigned style) {
  OpenDisplay();
  const bool yesNo = style == BoxQuestionYesNo;
  const GtkMessageType type = yesNo                     ? GTK_MESSAGE_QUESTION
                              : style == BoxExclamation ? GTK_MESSAGE_WARNING
                                                        : GTK_MESSAGE_OTHER;
  // The text as plain text, not as markup: "%s" and no markup call.
  GtkWidget *dialog = gtk_message_dialog_new(
      nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", Utf8Text(text).c_str());
  GtkWindow *window = GTK_WINDOW(dialog);
  gtk_window_set_title(window, Utf8Text(caption).c_str());
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  // GTK names a message dialog by its kind ("Question") for a screen
  // reader; the caption says more.
  atk_object_set_name(gtk_widget_get_accessible(dialog), gtk_window_get_title(window));
  if (const char *icon = IconOfStyle(style)) {
    GtkWidget *image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
    // GTK 3 shows no icon in a message dialog unless it is given one, and
    // the call that gives one is marked as deprecated.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_widget_show(image);
  }
  if (yesNo) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Ano", GTK_RESPONSE_YES);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Ne", GTK_RESPONSE_NO);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
  } else {
    gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  }

  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  // The dialog leaves the screen before the next one comes.
  while (gtk_events_pending())
    gtk_main_iteration();
  if (!yesNo)
    return AnswerOk;
  // Closing the window, or Escape, answers No.
  return response == GTK_RESPONSE_YES ? AnswerYes : AnswerNo;
}

// On the desktop a usage error is a dialog like any other box: a program
// started from a menu or a file manager has no terminal to write it to.
void ShowUsageError(uint32_t owner, const std::string &text, const std::string &caption,
                    unsigned style) {
  ShowBox(owner, text, caption, style);
}

bool OpenAddress(const std::string &address) {
  OpenDisplay();
  // The desktop's handler for the address, the user's web browser.
  GError *error = nullptr;
  if (!gtk_show_uri_on_window(nullptr, Utf8Text(address).c_str(), GDK_CURRENT_TIME,
                              &error)) {
    g_error_free(error);
    return false;
  }
  return true;
}
