#include "core/shell_hook.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "files/safe_file.h"

namespace plexa {

namespace {

// Inside single quotes a quote is written as '\\''.
std::string in_single_quotes(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Each of the special characters gets a backslash before it.
std::string backslashed(const std::string& text, std::string_view specials) {
    std::string out;
    for (char c : text) {
        if (specials.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::string& files_dir() {
    static std::string dir;
    return dir;
}

// bash: what a login bash reads, then our two prompt commands around the
// user's own. PROMPT_COMMAND becomes an array: ours restores the prompt
// first, the hook text "Precmd:" holds is next (so typing that text again
// replaces only itself), then the user's commands, then ours that marks.
// $? is the command's status in each of them. The end-of-prompt mark is
// added to PS1 only while the prompt shows, so "$PS1" in the status file
// is the user's prompt.
constexpr std::string_view kBashFunctions = R"SH(
__plexa_urlpath() {
    REPLY=${PWD//%/%25}
    REPLY=${REPLY//$'\a'/%07}
    REPLY=${REPLY//$'\e'/%1B}
    REPLY=${REPLY//$'\n'/%0A}
}
__plexa_restore() {
    if [[ -n ${__plexa_marked_ps1-} && $PS1 == "$__plexa_marked_ps1" ]]; then
        PS1=$__plexa_user_ps1
    fi
}
__plexa_keep_order() {
    local -a rest=()
    local e last=
    for e in "${PROMPT_COMMAND[@]}"; do
        [[ $e == __plexa_restore || $e == __plexa_prompt || $e == "$last" ]] && continue
        rest+=("$e")
        last=$e
    done
    PROMPT_COMMAND=(__plexa_restore "${rest[@]}" __plexa_prompt)
}
__plexa_prompt() {
    local s=$?
    __plexa_urlpath
    command printf '\033]133;D;%s\007\033]7;file://%s%s\007\033]133;A\007' "$s" "$HOSTNAME" "$REPLY"
    [[ ${PROMPT_COMMAND[0]} == __plexa_restore ]] || __plexa_keep_order
    __plexa_restore
    __plexa_user_ps1=$PS1
    PS1+='\[\033]133;B\007\]'
    __plexa_marked_ps1=$PS1
    [[ $PS2 == *'133;B'* ]] || PS2+='\[\033]133;B\007\]'
    [[ ${PS0-} == *'133;C'* ]] || PS0+='\033]133;C\007'
    return $s
}
__plexa_user_pc=("${PROMPT_COMMAND[@]}")
unset PROMPT_COMMAND
)SH";

constexpr std::string_view kBashEnd = R"SH(
PROMPT_COMMAND=(__plexa_restore ${PROMPT_COMMAND+"$PROMPT_COMMAND"} "${__plexa_user_pc[@]}" __plexa_prompt)
unset __plexa_user_pc
)SH";

// Started as a login shell with HOME at our directory, bash reads
// /etc/profile and then this file as its ~/.bash_profile: it puts HOME (and
// the history file bash named after it) back and reads the user's first of
// ~/.bash_profile, ~/.bash_login and ~/.profile, as a login bash does.
std::string bash_profile(const std::string& dir, const std::string& hook) {
    std::string s =
        "# Plexa Command Tool: the user's login files, then the prompt hook.\n"
        "export HOME=\"$PLEXA_USER_HOME\"\n"
        "unset PLEXA_USER_HOME\n"
        "if [[ ${HISTFILE-} == " +
        in_single_quotes(dir + "/.bash_history") +
        " ]]; then HISTFILE=~/.bash_history; fi\n"
        "if [ -r ~/.bash_profile ]; then . ~/.bash_profile\n"
        "elif [ -r ~/.bash_login ]; then . ~/.bash_login\n"
        "elif [ -r ~/.profile ]; then . ~/.profile\n"
        "fi\n";
    s += kBashFunctions;
    if (!hook.empty()) s += hook + "\n";
    s += kBashEnd;
    return s;
}

// zsh: each of our files reads the user's file of the same name with
// ZDOTDIR as the user has it, so their files see their own value; the
// last one puts the user's ZDOTDIR back and adds our hooks to theirs.
std::string zsh_file(const std::string& name) {
    std::string s = "# Plexa Command Tool: the user's " + name + ", as zsh would read it.\n";
    if (name == ".zshenv")
        s += "if (( ${+PLEXA_USER_ZDOTDIR} )); then __plexa_user_zd=$PLEXA_USER_ZDOTDIR; "
             "__plexa_had_zd=1; else __plexa_user_zd=$HOME; __plexa_had_zd=0; fi\n"
             "unset PLEXA_USER_ZDOTDIR\n";
    s += "__plexa_zd=$ZDOTDIR\n"
         "ZDOTDIR=$__plexa_user_zd\n"
         "[[ -r \"$ZDOTDIR/" +
         name + "\" ]] && . \"$ZDOTDIR/" + name +
         "\"\n"
         "__plexa_user_zd=$ZDOTDIR\n"
         "ZDOTDIR=$__plexa_zd\n";
    if (name == ".zshrc") s += "[[ -o login ]] || __plexa_finish\n";
    if (name == ".zlogin") s += "__plexa_finish\n";
    return s;
}

constexpr std::string_view kZshFunctions = R"SH(
__plexa_finish() {
    if [[ $__plexa_had_zd == 1 || $__plexa_user_zd != "$HOME" ]]; then
        export ZDOTDIR=$__plexa_user_zd
    else
        unset ZDOTDIR
    fi
    unset __plexa_zd __plexa_had_zd __plexa_user_zd
    autoload -Uz add-zsh-hook add-zle-hook-widget
    (( ${+functions[__plexa_status]} )) && add-zsh-hook precmd __plexa_status
    add-zsh-hook precmd __plexa_precmd
    add-zsh-hook preexec __plexa_preexec
    add-zle-hook-widget line-init __plexa_line_init
    unfunction __plexa_finish
}
__plexa_precmd() {
    local s=$? p=${PWD//\%/%25}
    p=${p//$'\a'/%07}
    p=${p//$'\e'/%1B}
    p=${p//$'\n'/%0A}
    builtin printf '\033]133;D;%s\007\033]7;file://%s%s\007\033]133;A\007' "$s" "$HOST" "$p"
    return $s
}
__plexa_preexec() {
    builtin printf '\033]133;C\007'
}
__plexa_line_init() {
    builtin printf '\033]133;B\007'
}
)SH";

// ksh: the user's ENV file, then the hook text "Precmd:" holds, run by a
// get discipline on PS1 (ksh has no PROMPT_COMMAND of its own); a PS1.get
// of the user's keeps running under another name.
// ksh: started as a login shell with HOME at our directory, it reads
// /etc/profile and then this file as its ~/.profile, which puts HOME back,
// reads the user's ~/.profile and makes our file the ENV file whatever that
// set ENV to; ours reads the user's ENV file first.
constexpr std::string_view kKshProfile =
    R"SH(# Plexa Command Tool: the user's ~/.profile, then our ENV file.
export HOME=$PLEXA_USER_HOME
unset PLEXA_USER_HOME
[[ -r ~/.profile ]] && . ~/.profile
)SH";

constexpr std::string_view kKshStart =
    R"SH(# Plexa Command Tool: the user's ENV file, then the prompt hook.
if [[ -n ${PLEXA_USER_ENV-} ]]; then
    export ENV=$PLEXA_USER_ENV
    eval "__plexa_env=$PLEXA_USER_ENV"
    unset PLEXA_USER_ENV
    [[ -r $__plexa_env ]] && . "$__plexa_env"
    unset __plexa_env
else
    unset ENV
    [[ -r ~/.kshrc ]] && . ~/.kshrc
fi
)SH";

constexpr std::string_view kKshEnd = R"SH(
__plexa_host=$(hostname 2>/dev/null)
# A PS1 the user never set reads empty here: ksh's own default prompt then.
__plexa_default_ps1='$ '
[[ $(id -u 2>/dev/null) == 0 ]] && __plexa_default_ps1='# '
if typeset -f PS1.get >/dev/null 2>&1; then
    eval "$(typeset -f PS1.get | sed '1s/PS1\.get/__plexa_user_ps1_get/')"
    __plexa_user_get=1
fi
__plexa_return() { return "$1"; }
function PS1.get {
    typeset __plexa_s=$? __plexa_p=${PWD//%/%25}
    if (( ${__plexa_user_get:-0} )); then
        __plexa_return "$__plexa_s"
        __plexa_user_ps1_get
    fi
    [[ -n ${PROMPT_COMMAND-} ]] && eval "$PROMPT_COMMAND"
    command printf '\033]133;D;%s\007\033]7;file://%s%s\007\033]133;A\007' "$__plexa_s" "$__plexa_host" "$__plexa_p"
    .sh.value=${.sh.value:-${PS1:-$__plexa_default_ps1}}$'\033]133;B\007'
}
)SH";

// dash: a login dash with HOME at our directory reads this file as its
// ~/.profile; it puts HOME back, reads the user's ~/.profile and makes our
// file the ENV file whatever that set ENV to.
constexpr std::string_view kDashProfile =
    R"SH(# Plexa Command Tool: the user's ~/.profile, then our ENV file.
export HOME="$PLEXA_USER_HOME"
unset PLEXA_USER_HOME
if [ -r ~/.profile ]; then . ~/.profile; fi
)SH";

// Our ENV file: ENV back as the user's files left it, the user's ENV file,
// then the user's PS1 wrapped. The prompt's command substitution runs in a
// subshell of its own (nothing it sets stays, and it takes no terminal):
// it writes the status file and the command's end, the directory and the
// prompt's start; the input start ends the prompt. $? is the command's
// status in the user's prompt as in ours.
constexpr std::string_view kDashStart =
    R"SH(# Plexa Command Tool: the user's ENV file, then the prompt marks.
if [ -n "${PLEXA_USER_ENV+x}" ]; then
    export ENV="$PLEXA_USER_ENV"
    unset PLEXA_USER_ENV
    eval "__plexa_env=\"$ENV\""
    if [ -r "$__plexa_env" ]; then . "$__plexa_env"; fi
    unset __plexa_env
else
    unset ENV
fi
__plexa_host=$(hostname 2>/dev/null)
__plexa_prompt() {
    __plexa_p=$PWD
    __plexa_r=
    while :; do
        case $__plexa_p in
            *%*)
                __plexa_r=$__plexa_r${__plexa_p%%\%*}%25
                __plexa_p=${__plexa_p#*%}
                ;;
            *)
                __plexa_r=$__plexa_r$__plexa_p
                break
                ;;
        esac
    done
    PS1=$__plexa_user_ps1
    HOSTNAME=$__plexa_host
)SH";

constexpr std::string_view kDashEnd = R"SH(
    command printf '\033]133;D;%s\007\033]7;file://%s%s\007\033]133;A\007' "$1" "$__plexa_host" "$__plexa_r"
}
__plexa_user_ps1=${PS1-}
__plexa_b=$(command printf '\033]133;B\007')
PS1='$(__plexa_prompt $?)'$__plexa_user_ps1$__plexa_b
PS2=${PS2-}$__plexa_b
unset __plexa_b
)SH";

// csh and tcsh: started with HOME at our directory, so this file is the rc
// file they find; it puts HOME back, reads the user's and then our hook
// file.
std::string csh_rc(const std::string& hook_file) {
    return "# Plexa Command Tool: HOME back, the user's rc file, then the prompt hook.\n"
           "setenv HOME \"$PLEXA_USER_HOME\"\n"
           "set home = \"$PLEXA_USER_HOME\"\n"
           "unsetenv PLEXA_USER_HOME\n"
           "if ( $?tcsh && -r ~/.tcshrc ) then\n"
           "    source ~/.tcshrc\n"
           "else if ( -r ~/.cshrc ) then\n"
           "    source ~/.cshrc\n"
           "endif\n"
           "source \"" +
           hook_file + "\"\n";
}

// The marks are written with the shell's own glob (tcsh has no printf of
// its own, and "\echo" runs the program), so no program takes the terminal
// from the shell at a prompt or before a command. The control characters
// stand in the file as they are; with echo_style "bsd" glob turns no
// backslash of the directory's name into one. The user's echo_style comes
// back after.
std::string csh_print(const std::vector<std::string>& words) {
    std::string s =
        "if ( $?echo_style ) then\n"
        "    set __plexa_es = \"$echo_style\"\n"
        "else\n"
        "    set __plexa_es = \"\"\n"
        "endif\n"
        "set echo_style = bsd\n";
    for (const std::string& w : words) s += "glob \"" + w + "\"\n";
    return s +
           "if ( \"$__plexa_es\" != \"\" ) then\n"
           "    set echo_style = \"$__plexa_es\"\n"
           "else\n"
           "    unset echo_style\n"
           "endif\n"
           "unset __plexa_es\n";
}

// The hook file: precmd reads our prompt file, which runs the user's precmd
// alias (kept under another name) with $status as the command left it, then
// the hook. tcsh prints a %{...%} sequence only before a printable cell, so
// the end-of-prompt mark goes before the prompt's last cell and says so.
// postcmd marks the output start once per command line. Read again ("Hook"
// button) it keeps the user's aliases it kept and takes new ones the user
// set since.
std::string csh_hook(const std::string& dir) {
    const std::string prompt_file = dir + "/prompt.csh";
    auto alias = in_single_quotes;
    // The mark holds no backslash: glob writes it as it stands whatever
    // the user's echo_style.
    const std::string mark_output =
        "if ( $__plexa_in ) glob \"\033]133;C\007\"; set __plexa_in = 0";
    return "set __plexa_dir = \"" + dir +
           "\"\n"
           "if ( ! $?__plexa_marked ) set __plexa_marked = \"\"\n"
           "if ( ! $?__plexa_user_prompt ) set __plexa_user_prompt = \"\"\n"
           "set __plexa_in = 0\n"
           "foreach __plexa_a ( precmd postcmd )\n"
           "    if ( \"`alias $__plexa_a`\" !~ *__plexa* && \"`alias $__plexa_a`\" != \"\" ) then\n"
           "        alias __plexa_user_$__plexa_a \"`alias $__plexa_a`\"\n"
           "    endif\n"
           "end\n"
           "unset __plexa_a\n"
           "set __plexa_user_pre = 0\n"
           "if ( \"`alias __plexa_user_precmd`\" != \"\" ) set __plexa_user_pre = 1\n"
           "alias precmd " +
           alias("set __plexa_s = $status; source \"" + prompt_file + "\"") +
           "\n"
           "if ( \"`alias __plexa_user_postcmd`\" != \"\" ) then\n"
           "    alias postcmd " +
           alias(mark_output + "; __plexa_user_postcmd") +
           "\n"
           "else\n"
           "    alias postcmd " +
           alias(mark_output) +
           "\n"
           "endif\n";
}

// The marked prompt is worked out again only when the user's prompt
// changed: before its last cell ("%#", "%%" or one character). The marks go
// out before the status file is written: from the command's end to the
// input start, whatever has the terminal is the prompt's own.
constexpr std::string_view kCshPromptEnd =
    R"SH(if ( "$prompt" != "$__plexa_user_prompt" || "$__plexa_marked" == "" ) then
    set __plexa_user_prompt = "$prompt"
    setenv __PLEXA_PROMPT "$prompt"
    setenv __PLEXA_SED "$__plexa_dir/prompt.sed"
    set __plexa_g = $?noglob
    set noglob
    set __plexa_marked = `sh -c 'printf %s "$__PLEXA_PROMPT" | sed -f "$__PLEXA_SED"'`
    if ( ! $__plexa_g ) unset noglob
    unsetenv __PLEXA_PROMPT __PLEXA_SED
    set __plexa_marked = "$__plexa_marked:ags/@SP@/ /"
endif
set prompt = "$__plexa_marked"
set __plexa_in = 1
)SH";

// The mark goes in before the prompt's last cell (a lone "%" before it is
// written "%%", as it shows); the blanks come back through a word of csh's
// as "@SP@".
constexpr const char* kCshPromptSed =
    "s/\\([^%]\\)%\\([^%#{]\\)$/\\1%%%{\033]133;B;skip=1\007%}\\2/\n"
    "t sp\n"
    "s/\\(%[%#]\\|.\\)$/%{\033]133;B;skip=1\007%}\\1/\n"
    ":sp\n"
    "s/ /@SP@/g\n";

std::string csh_prompt_file(const std::string& status_command) {
    return "# Plexa Command Tool: run before each prompt.\n"
           "set __plexa_in = 0\n"
           "if ( \"$prompt\" == \"$__plexa_marked\" ) set prompt = \"$__plexa_user_prompt\"\n"
           "if ( $__plexa_user_pre ) then\n"
           "    set status = $__plexa_s; __plexa_user_precmd\n"
           "endif\n" +
           csh_print({"\033]133;D;${__plexa_s}\007\033]7;file://$HOST$cwd:gs/%/%25/",
                      "\007\033]133;A\007"}) +
           (status_command.empty() ? "" : status_command + "\n") + std::string(kCshPromptEnd);
}

std::string& hook_file_of_csh() {
    static std::string file;
    return file;
}

bool write_all(const std::string& dir,
               const std::initializer_list<std::pair<const char*, std::string>>& files) {
    for (const auto& [name, content] : files)
        if (!write_fresh_file(dir + "/" + name, content, 0600, false)) return false;
    return true;
}

}  // namespace

namespace {

// sh is dash where it names dash (Debian's /bin/sh).
bool sh_is_dash(const std::string& shell_name) {
    std::vector<std::string> paths;
    if (shell_name.find('/') != std::string::npos) {
        paths.push_back(shell_name);
    } else if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (true) {
            size_t colon = rest.find(':');
            std::string dir(rest.substr(0, colon));
            paths.push_back((dir.empty() ? "." : dir) + "/" + shell_name);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const std::string& p : paths) {
        if (access(p.c_str(), X_OK) != 0) continue;
        char* real = realpath(p.c_str(), nullptr);
        if (!real) return false;
        std::string r = real;
        std::free(real);
        return r.substr(r.rfind('/') + 1) == "dash";
    }
    return false;
}

}  // namespace

ShellKind shell_kind(const std::string& shell_name) {
    std::string base = shell_name.substr(shell_name.rfind('/') + 1);
    if (base == "dash" || (base == "sh" && sh_is_dash(shell_name))) return ShellKind::Dash;
    if (base.find("csh") != std::string::npos) return ShellKind::Csh;
    if (base.find("bash") != std::string::npos) return ShellKind::Bash;
    if (base.find("zsh") != std::string::npos) return ShellKind::Zsh;
    if (base.find("ksh") != std::string::npos) return ShellKind::Ksh;
    return ShellKind::Other;
}

bool prepare_shell_start(const std::string& shell_name, bool status, bool clearcase,
                         const std::string& status_file, term::ShellLaunch& out) {
    out = term::ShellLaunch{};
    ShellKind kind = shell_kind(shell_name);
    if (kind == ShellKind::Other) return false;
    if (files_dir().empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/plexa-shell-XXXXXX";
        if (!mkdtemp(templ.data())) return false;
        files_dir() = templ;
    }
    const std::string& dir = files_dir();
    const char* home = std::getenv("HOME");
    switch (kind) {
        case ShellKind::Bash: {
            std::string hook = status ? shell_hook_text(false, clearcase, status_file) : "";
            if (!home || !write_all(dir, {{".bash_profile", bash_profile(dir, hook)}}))
                return false;
            out.env = {"HOME=" + dir, "PLEXA_USER_HOME=" + std::string(home)};
            return true;
        }
        case ShellKind::Zsh: {
            std::string functions(kZshFunctions);
            if (status)
                functions += "__plexa_status() {\n    " +
                             status_command(false, clearcase, status_file, true) + "\n}\n";
            if (!write_all(dir, {{".zshenv", zsh_file(".zshenv") + functions},
                                 {".zprofile", zsh_file(".zprofile")},
                                 {".zshrc", zsh_file(".zshrc")},
                                 {".zlogin", zsh_file(".zlogin")}}))
                return false;
            out.env = {"ZDOTDIR=" + dir};
            if (const char* z = std::getenv("ZDOTDIR"))
                out.env.push_back("PLEXA_USER_ZDOTDIR=" + std::string(z));
            return true;
        }
        case ShellKind::Ksh: {
            std::string rc(kKshStart);
            if (status) rc += shell_hook_text(false, clearcase, status_file) + "\n";
            rc += kKshEnd;
            // ksh expands ENV and takes its quotes away: the file's name is
            // written with a backslash before each character it would.
            const std::string env_file = backslashed(dir + "/kshrc", "\\'\"$`");
            // ENV as the user's files left it; ksh's own default names a
            // ~/.kshrc in our directory.
            std::string profile(kKshProfile);
            profile += "if [[ -n ${ENV-} && $ENV != " + in_single_quotes(dir + "/.kshrc") +
                       " ]]; then export PLEXA_USER_ENV=$ENV; fi\n"
                       "export ENV=" +
                       in_single_quotes(env_file) + "\n";
            if (!home || !write_all(dir, {{"kshrc", rc}, {".profile", profile}})) return false;
            out.env = {"HOME=" + dir, "PLEXA_USER_HOME=" + std::string(home)};
            return true;
        }
        case ShellKind::Dash: {
            std::string rc(kDashStart);
            if (status) rc += "    " + status_command(false, clearcase, status_file) + "\n";
            rc += kDashEnd;
            // dash expands ENV as between double quotes.
            const std::string env_file = backslashed(dir + "/dashrc", "\\$`");
            std::string profile(kDashProfile);
            profile +=
                "if [ -n \"${ENV+x}\" ]; then export PLEXA_USER_ENV=\"$ENV\"; fi\n"
                "export ENV=" +
                in_single_quotes(env_file) + "\n";
            if (!home || !write_all(dir, {{"dashrc", rc}, {".profile", profile}})) return false;
            out.env = {"HOME=" + dir, "PLEXA_USER_HOME=" + std::string(home)};
            return true;
        }
        case ShellKind::Csh: {
            if (!home) return false;
            const std::string hook = dir + "/hook.csh";
            std::string rc = csh_rc(hook);
            if (!write_all(
                    dir,
                    {{"hook.csh", csh_hook(dir)},
                     {"prompt.sed", kCshPromptSed},
                     {"prompt.csh",
                      csh_prompt_file(status ? status_command(true, clearcase, status_file) : "")},
                     {".tcshrc", rc},
                     {".cshrc", rc}}))
                return false;
            hook_file_of_csh() = hook;
            out.env = {"HOME=" + dir, "PLEXA_USER_HOME=" + std::string(home)};
            return true;
        }
        case ShellKind::Other:
            break;
    }
    return false;
}

namespace {

std::string single_quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// bash: the prompt commands in their order again, ours around the rest;
// earlier hook texts and the pre command given before are dropped. A shell
// without our functions (started anew by the user) gets the hook alone.
std::string bash_hook(const std::string& status_command, const std::string& user_precmd) {
    const std::string hook = status_command.empty() ? "" : single_quoted(status_command) + " ";
    return "if declare -F __plexa_prompt >/dev/null; then\n"
           "    __plexa_rest=()\n"
           "    for __plexa_e in \"${PROMPT_COMMAND[@]}\"; do\n"
           "        case $__plexa_e in\n"
           "            __plexa_restore | __plexa_prompt | 'printf \"P:%s\\nC:%s'* | "
           "\"${__plexa_precmd-}\") ;;\n"
           "            *) __plexa_rest+=(\"$__plexa_e\") ;;\n"
           "        esac\n"
           "    done\n"
           "    __plexa_precmd=" +
           single_quoted(user_precmd) +
           "\n"
           "    PROMPT_COMMAND=(__plexa_restore " +
           hook +
           "\"${__plexa_rest[@]}\" ${__plexa_precmd:+\"$__plexa_precmd\"} __plexa_prompt)\n"
           "    unset __plexa_rest __plexa_e\n"
           "else\n"
           "    PROMPT_COMMAND=" +
           single_quoted(status_command) +
           "\n"
           "fi\n";
}

}  // namespace

std::string hook_reread_command(const std::string& shell_name, const std::string& status_command,
                                const std::string& user_precmd) {
    const std::string& dir = files_dir();
    if (dir.empty()) return {};
    // ksh and csh: the user's pre command runs after the status is written.
    std::string commands = status_command;
    if (!user_precmd.empty()) commands += (commands.empty() ? "" : "; ") + user_precmd;
    const std::string file = dir + "/hook.sh";
    switch (shell_kind(shell_name)) {
        case ShellKind::Bash:
            if (!write_fresh_file(file, bash_hook(status_command, user_precmd), 0600, false))
                return {};
            return ". " + single_quoted(file);
        case ShellKind::Ksh:
            if (!write_fresh_file(file, "PROMPT_COMMAND=" + single_quoted(commands) + "\n", 0600,
                                  false))
                return {};
            return ". " + single_quoted(file);
        case ShellKind::Csh: {
            // The status and the user's pre command go into the file the
            // prompt hook reads; the hook itself is read again as it is.
            std::string before_prompt = status_command;
            if (!user_precmd.empty())
                before_prompt += (before_prompt.empty() ? "" : "\n") + user_precmd;
            if (hook_file_of_csh().empty() ||
                !write_fresh_file(dir + "/prompt.csh", csh_prompt_file(before_prompt), 0600,
                                  false) ||
                !write_fresh_file(hook_file_of_csh(), csh_hook(dir), 0600, false))
                return {};
            return "source \"" + hook_file_of_csh() + "\"";
        }
        case ShellKind::Zsh:
        case ShellKind::Dash:
        case ShellKind::Other:
            break;
    }
    return {};
}

const std::string& csh_hook_file() {
    return hook_file_of_csh();
}

const std::string& shell_files_dir() {
    return files_dir();
}

void remove_shell_files() {
    std::string& dir = files_dir();
    if (dir.empty()) return;
    for (const char* name :
         {".bash_profile", "kshrc", "dashrc", ".profile", ".zshenv", ".zprofile", ".zshrc",
          ".zlogin", ".tcshrc", ".cshrc", "hook.csh", "hook.sh", "prompt.csh", "prompt.sed"})
        unlink((dir + "/" + name).c_str());
    rmdir(dir.c_str());
    dir.clear();
    hook_file_of_csh().clear();
}

}  // namespace plexa
