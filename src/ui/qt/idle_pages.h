#pragma once

#include <cstddef>

namespace ui::qt {

// Takes out of the process's page tables the resident pages of files mapped
// read-only and never written: the code and constant data of the program and
// its libraries, the font and font-configuration caches. Start-up runs far
// more of that code than an idle window ever does again; the pages stay in
// the page cache, and one used again comes back by a minor fault. A mapping
// with any page of its own (written, or relocated before it was made
// read-only) is left whole. Returns the bytes released.
size_t release_idle_file_pages();

}  // namespace ui::qt
