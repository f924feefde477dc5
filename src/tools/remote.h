// The Remote Hosts window's logins and DISPLAY line, and the Remote File
// Transfer window's copies of the tree's selected nodes to and from a host.
#pragma once

#include <string>

struct RemoteHosts;
struct RemoteFileTransfer;

namespace plexa {

// A host field's text without its "/* */" and "//" comments and trailing
// blanks.
std::string clean_host(std::string text);

// The lines typed: "rlogin [-l USER] HOST", "ssh [-l USER] HOST", and the
// DISPLAY line for a shell family ("setenv DISPLAY HOST:0.0" for csh,
// "DISPLAY=HOST:0.0; export DISPLAY" for sh). Host and user are the user's
// own text, as typed. Set Display types the line for the remote shell the
// window's "Remote Shell" names (csh unless it says sh).
std::string rlogin_line(const std::string& host, const std::string& user);
std::string ssh_line(const std::string& host, const std::string& user);
std::string display_line(const std::string& host, bool csh);

void RemoteHostsRlogin(RemoteHosts& w);
void RemoteHostsSsh(RemoteHosts& w);
void RemoteHostsSetDisplay(RemoteHosts& w);

// The Host choice: "Host Name:" gets Host N of the Remote Hosts window.
void RemoteFIleTransferSelectHost(RemoteFileTransfer& w);
// One rcp or scp line per selected node, the node's path quoted as one word.
void RemoteFIleTransferCopyToHost(RemoteFileTransfer& w);
void RemoteFIleTransferCopyfromHost(RemoteFileTransfer& w);

}  // namespace plexa
