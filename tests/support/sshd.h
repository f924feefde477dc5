// A real OpenSSH server for tests: started on 127.0.0.1 and a free port, with
// its host key, the user's key, authorized_keys, known_hosts and a client
// configuration all made in a temporary directory of its own. Nothing listens
// beyond the loopback; the server is stopped when the fixture goes.
//
//   TestSshd sshd;
//   if (!sshd.ok()) GTEST_SKIP() << sshd.why();
//   ssh -F sshd.client_config() plexa-test ...   (the host alias below)
#pragma once

#include <sys/types.h>

#include <string>

#include "support/temp_files.h"

namespace plexa_test {

class TestSshd {
public:
    TestSshd();
    ~TestSshd();
    TestSshd(const TestSshd&) = delete;
    TestSshd& operator=(const TestSshd&) = delete;

    bool ok() const { return pid_ > 0 && why_.empty(); }
    const std::string& why() const { return why_; }  // why the server is not up
    int port() const { return port_; }
    // The client configuration: Host kAlias goes to 127.0.0.1 and the port as
    // the user running the tests, with the fixture's key and known_hosts, in
    // batch mode (never a question, never a password).
    std::string client_config() const { return dir_.file("ssh_config"); }
    const std::string& user() const { return user_; }
    static constexpr const char* kAlias = "plexa-test";

private:
    TempDir dir_;
    std::string why_, user_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace plexa_test
