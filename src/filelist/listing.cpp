/*
 * Reads a directory into a table of names, sorts it and rewrites a list's rows from it. DirReader
 * owns the open directory and the names, RowWriter replaces the rows, and the three add functions
 * join them in the order read, sort, write, close. Rows are touched only after the whole directory
 * has been read within the table's limit, so kCantOpen and kTooMany leave the old rows for the
 * caller to keep or delete.
 */
#include "filelist/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/quicksort.h"
#include "text/strutil.h"
#include "ui/list.h"
#include "ui/window.h"
#include "ui/windows/icons.h"

namespace plexa {
namespace {

// An open directory and its name table, released on every path out.
class DirReader {
public:
    explicit DirReader(const std::string& dir) {
        // O_DIRECTORY makes the open fail on anything but a directory, and O_CLOEXEC keeps the
        // descriptor out of commands the program starts.
        int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (fstat(fd, &st) != 0 || !(dir_ = fdopendir(fd))) {
            // Until fdopendir succeeds the descriptor is still ours to close. After that the
            // stream owns it, and closedir releases both.
            close(fd);
            dir_ = nullptr;
            return;
        }
        names.reserve(kNameSlots);
    }
    ~DirReader() {
        if (dir_) closedir(dir_);
    }
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;

    bool ok() const { return dir_ != nullptr; }
    // The pointer is into the stream's own storage and may be overwritten by the next call, so
    // callers copy the name at once. Call it only when ok() is true.
    const char* next() {
        struct dirent* e = readdir(dir_);
        return e ? e->d_name : nullptr;
    }
    // Callers test this after adding a name, so a table that has just been filled is already
    // refused: at most kNameSlots - 1 names make a listing.
    bool full() const { return names.size() >= static_cast<size_t>(kNameSlots); }

    enum Kind : char { Unreadable, Directory, Other };
    // The status of a name, following links, read relative to the open
    // directory: the same entry as "dir/name", whatever the length of dir.
    // "." and ".." never get a row, so they count as unreadable.
    Kind kind_of(const std::string& n) const {
        if (n == "." || n == "..") return Unreadable;
        struct stat st;
        // A link whose target is missing, or an entry removed since it was read, fails here and
        // counts as Unreadable.
        if (fstatat(dirfd(dir_), n.c_str(), &st, 0) != 0) return Unreadable;
        return S_ISDIR(st.st_mode) ? Directory : Other;
    }
    // One status read per name serves both passes.
    std::vector<char> kinds() const {
        std::vector<char> out(names.size());
        for (size_t i = 0; i < names.size(); ++i) out[i] = kind_of(names[i]);
        return out;
    }
    // Closes now; false when closing failed.
    bool close_dir() {
        int r = closedir(dir_);
        // Cleared even when closing failed, so the destructor doesn't close the same stream twice.
        dir_ = nullptr;
        return r == 0;
    }

    std::vector<std::string> names;

private:
    DIR* dir_ = nullptr;
};

// Writes rows from the top, over the old ones, and deletes what is left over.
class RowWriter {
public:
    explicit RowWriter(ui::List& l) : list_(l) { list_.begin_bulk(); }
    ~RowWriter() {
        // With 10 old rows and 3 new ones, next_ is 3 and the 7 rows from index 3 are removed.
        if (list_.size() > next_) list_.remove(next_, list_.size() - next_);
        // A new listing is read from its top.
        list_.show_row(0);
        list_.end_bulk();
    }
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    void put(const std::string& text, const ui::Image* glyph) {
        if (next_ < list_.size()) {
            list_.set_text(next_, text);
            list_.set_glyph(next_, glyph);
            // A reused row may still be chosen from the previous listing, and that choice belonged
            // to another name.
            if (list_.row(next_).selected) list_.select(next_, false);
        } else {
            list_.insert(-1, text, glyph);
        }
        ++next_;
    }

private:
    ui::List& list_;
    int next_ = 0;
};

// Steps shared by the full and the filtered listing once the names are in.
int write_full_rows(ui::List& list, DirReader& r) {
    quicksort(r.names, 0, static_cast<int>(r.names.size()) - 1);
    // Read after the sort, because kinds[i] describes names[i] by position.
    std::vector<char> kinds = r.kinds();
    {
        // The block makes the RowWriter drop leftover rows and end the bulk change before the
        // directory is closed.
        RowWriter out(list);
        out.put(kGoUpRow, &icons::arrow);
        std::string row;
        // Two passes over the sorted names put directories first and keep each group in order:
        // a.txt, lib, z.txt gives lib/, a.txt, z.txt. Unreadable names match neither pass and get
        // no row.
        for (size_t i = 0; i < r.names.size(); ++i) {
            if (kinds[i] != DirReader::Directory) continue;
            row.assign(r.names[i]);
            row += '/';
            out.put(row, &icons::directory);
        }
        for (size_t i = 0; i < r.names.size(); ++i)
            if (kinds[i] == DirReader::Other) out.put(r.names[i], &icons::document);
    }
    r.names.clear();
    // The rows are complete by now, so kCloseFailed still comes with a full listing.
    return r.close_dir() ? kListed : kCloseFailed;
}

}  // namespace

int add_name_to_list(ui::List& list, const std::string& dir, int& count) {
    count = 0;
    DirReader r(dir);
    if (!r.ok()) return kCantOpen;
    while (const char* name = r.next()) {
        r.names.emplace_back(name);
        // count is still 0 here, and DirReader's destructor closes the directory.
        if (r.full()) return kTooMany;
    }
    // The table also holds "." and "..", which get no row, so 12 names read give a count of 10.
    count = static_cast<int>(r.names.size()) - 2;
    return write_full_rows(list, r);
}

int add_filtered_to_list(ui::List& list, const std::string& dir, const std::string& start,
                         const std::string& text, int mode, int case_flag, int& count) {
    count = 0;
    DirReader r(dir);
    if (!r.ok()) return kCantOpen;
    const std::string start_pat = case_flag ? start : convert_tolower(start);
    const std::string text_pat = case_flag ? text : convert_tolower(text);
    std::string lowered;
    while (const char* name = r.next()) {
        // Only the comparison uses the lower-case form. The exact name goes into the table, since
        // it is shown in the row and used to look up the status.
        const std::string* cmp;
        std::string exact(name);
        if (case_flag) {
            cmp = &exact;
        } else {
            lowered = convert_tolower(exact);
            cmp = &lowered;
        }
        if ((mode & 1) && cmp->compare(0, start_pat.size(), start_pat) != 0) continue;
        if ((mode & 2) && cmp->find(text_pat) == std::string::npos) continue;
        r.names.push_back(std::move(exact));
        if (r.full()) return kTooMany;
    }
    // Returning before write_full_rows leaves the old rows in place for the caller.
    if (r.names.empty()) return kNothing;
    count = static_cast<int>(r.names.size());
    return write_full_rows(list, r);
}

// Lists subdirectories by plain name, with no go-up row, trailing slash or glyph. Unlike the other
// two it hides and shows the list itself, so its caller doesn't have to.
int add_dir_to_list(ui::List& list, const std::string& dir) {
    DirReader r(dir);
    if (!r.ok()) return kCantOpen;
    // Only kept names count against the table.
    std::string name;
    while (const char* e = r.next()) {
        name.assign(e);
        if (r.kind_of(name) != DirReader::Directory) continue;
        r.names.push_back(name);
        if (r.full()) return kTooMany;
    }
    // The last argument is the index of the last name, so it is -1 when no subdirectory was found.
    quicksort(r.names, 0, static_cast<int>(r.names.size()) - 1);
    list.set_shown(false);
    {
        // With no names, the RowWriter's destructor removes every old row, so kNothing here means
        // an empty list.
        RowWriter out(list);
        for (const std::string& n : r.names) out.put(n, nullptr);
    }
    list.set_shown(true);
    // Noted before the names are cleared. A failed close is reported ahead of an empty result.
    const bool any = !r.names.empty();
    r.names.clear();
    if (!r.close_dir()) return kCloseFailed;
    return any ? kListed : kNothing;
}

void delete_all(ui::List& list) {
    if (list.size() > 0) list.remove(0, list.size());
}

// Takes the error number as an argument, so later calls that change errno don't matter. A number
// that isn't in the table leaves the footer as it was.
void display_error_message(ui::Window& w, int error_number) {
    static const struct {
        int number;
        const char* text;
    } table[] = {
        {ENOTEMPTY, "Directory not empty"},           {ENOTDIR, "Not a directory"},
        {ENOENT, "Directory does not exists"},        {EROFS, "Read only file system"},
        {ENAMETOOLONG, "Path name too long"},         {EINVAL, "Can not delete current directory"},
        {EBUSY, "Directory used by another process"}, {EACCES, "No search or write permissions"},
    };
    for (const auto& e : table)
        if (e.number == error_number) {
            w.set_left_footer(e.text);
            return;
        }
}

}  // namespace plexa
