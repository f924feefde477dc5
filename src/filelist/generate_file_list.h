// The Generate File List window: the File List Browser's entries, all of them
// or the chosen rows, filtered by kind, as paths one per line in a file.
#pragma once

struct GenerateFileList;

namespace plexa {

// Include: the File List Browser's rows unchosen; "Selected" lets several
// be chosen at once, "Full List" one.
void GenerateFileListIncluded(GenerateFileList& w);
// Run: writes "Directory:" + "/" + row text and a newline for each row that
// qualifies (never the go-up row, nor a row whose entry has gone).
void GenerateFileListRun(GenerateFileList& w);
// Edit: the output file in the text editor.
void GenerateFileListEdit(GenerateFileList& w);

}  // namespace plexa
