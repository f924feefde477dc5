// Bookmarks as menus and the windows around them. Reading the bookmark file
// builds the base window's "Bookmarks" menu (one pull-right per kind), and
// the directory bookmarks as the File List Browser's "Set Dir" menu and the
// File Tree Browser's "Set Root" menu. An item's label is the bookmark's name,
// its data the target; an empty target does nothing. What a chosen item does
// by kind: Directories type "cd TARGET"; Sources open it in the editor;
// Executables type it and a newline; Scripts type it without a newline;
// HTML and PDF run "$OPENHTML TARGET &" and "$OPENPDF TARGET &"; Other put
// it into "Command:"; Set Dir lists it in the File List Browser; Set Root
// makes it the tree's root. Every target goes into a command as one literal
// word (filelist/shell_words.h).
#pragma once

#include <string>

struct FileListBrowser;
namespace ui {
class Window;
}

namespace plexa {

// The bookmark file offered when none is named yet.
inline constexpr const char* kDefaultBookmarkFile = "~/.plexa-bookmarks";

// 1 when read and the three menus replaced; 0 when the file cannot be
// opened, -1 when its first line lacks "_BOOKMARK" or it is no regular file
// (why, naming it, in *why; menus unchanged).
int SetupBookmarksMenu(const std::string& path, std::string* why = nullptr);

// Fills "Bookmarked File:" and "File Type" and shows the Bookmark Definition
// window beside the base window; fresh also empties "Bookmark Name:" and the
// window's footer.
void open_bookmark_definition(const std::string& target, int type, bool fresh);

// The base window's add-bookmark icon ("Cwd:" as a directory) and its
// bookmark icon ("Cwd:" joined with the selected name).
// The File List Browser's Bookmark: checks the picked file and opens the
// Bookmark Definition window with it.
void FileListManagerBookmark(FileListBrowser& w);
void BaseWindowAddBookmark();
void BaseWindowBookmark();

// "Add Bookmark" of the Bookmark Definition window; its footer reports.
void BookmarkDefinitionAdd();
// "Update" and "Edit" of the Bookmarks window; its footer reports.
void BookmarksWindowUpdate();
void BookmarksWindowEdit();

// Just before a "BM" menu shows: the three menus are read again from the
// expanded "Bookmark File:"; what stops it goes to the footer of w, the
// window of the button ("Bookmark file not specified", "Bookmark file not
// found", "Not a valid bookmarks file"), and the menus stay as they were.
// With no file named the Bookmarks window opens offering kDefaultBookmarkFile.
void refresh_bookmark_menus(ui::Window& w);

// Start-up: the menus from the expanded "Bookmark File:", failures written to
// the Message Board. A missing file is not made.
void load_bookmarks_at_startup();

}  // namespace plexa
