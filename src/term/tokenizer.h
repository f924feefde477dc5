// The only reader of the byte stream an application writes to the terminal:
// the DEC/ANSI state machine (ground, escape, CSI, DCS, OSC, SOS/PM/APC),
// with a UTF-8 decoder in front of it.
//
// - Every invalid or cut UTF-8 sequence becomes one U+FFFD; a control or an
//   escape that cuts a sequence ends it (it is not held across them).
// - C0 controls act in every state; CAN and SUB abort a sequence, ESC starts
//   a new one. C1 controls come as decoded code points U+0080..U+009F or as
//   their 7-bit ESC forms, and are handed on in the 8-bit form either way.
// - Parameters: at most kMaxParams values (sub-parameters after ':' count),
//   each at most kMaxValue; more of either, a second leader, a third
//   intermediate or a stray byte makes the whole sequence ignored.
// - OSC and DCS strings: at most kMaxString bytes (an OSC 52 clipboard
//   write kMaxClipboardString); a longer one is ignored
//   whole. A string counts only when ended by ST (or BEL); one cut by
//   another escape, CAN or SUB is dropped. Of an OSC string too long, the
//   sink is told its first bytes (osc_too_long), so a hyperlink it meant to
//   open still ends the one before.
//
// So what the sink sees is well formed by construction: plain text (ASCII
// runs as bytes, the rest as code points), single controls, and sequences
// whose fields are within their bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace term {

struct Sequence {
    static constexpr int kMaxParams = 32;
    static constexpr int kMaxValue = 65535;
    static constexpr int kDefault = -1;  // a parameter left empty

    char leader = 0;                 // CSI/DCS private marker '<' '=' '>' '?', or 0
    char intermediates[2] = {0, 0};  // 0x20..0x2f, in order
    int intermediate_count = 0;
    char final = 0;
    int param_count = 0;
    int params[kMaxParams] = {};
    // Bit k: params[k] followed a ':' (a sub-parameter of the one before).
    uint32_t sub_param_bits = 0;

    // Parameter k, or `def` when it is missing, empty or 0 where 0 means
    // the default (the usual rule for counts and positions).
    int count(int k, int def = 1) const {
        return k < param_count && params[k] > 0 ? params[k] : def;
    }
    int value(int k, int def = 0) const {
        return k < param_count && params[k] != kDefault ? params[k] : def;
    }
    bool is_sub(int k) const { return k < param_count && (sub_param_bits >> k & 1u); }
    // The intermediates as one number ('$' → '$', " q" → ' ') for matching.
    int intermediate_code() const {
        if (intermediate_count == 0) return 0;
        return intermediate_count == 1 ? intermediates[0]
                                       : intermediates[0] << 8 | intermediates[1];
    }
};

class Tokenizer {
public:
    static constexpr size_t kMaxString = 4096;
    static constexpr size_t kHeadBytes = 8;

    class Sink {
    public:
        // Printable ASCII (0x20..0x7e), never empty.
        virtual void text_ascii(const char* p, size_t n) = 0;
        // Code points from U+00A0 up (U+FFFD for what did not decode).
        virtual void text(const char32_t* p, size_t n) = 0;
        // C0 (0x00..0x1f but ESC, CAN, SUB) and C1 (0x80..0x9f but the
        // string and CSI introducers, which the tokenizer takes itself).
        virtual void control(unsigned c) = 0;
        virtual void escape(const Sequence& s) = 0;  // ESC intermediates final
        virtual void csi(const Sequence& s) = 0;
        virtual void dcs(const Sequence& s, std::string_view data) = 0;
        virtual void osc(std::string_view data) = 0;
        // An OSC string ended by ST that was longer than kMaxString: at
        // most kHeadBytes of its start.
        virtual void osc_too_long(std::string_view head) = 0;

    protected:
        ~Sink() = default;
    };

    explicit Tokenizer(Sink& sink) : sink_(sink) {}

    void feed(const char* p, size_t n);
    // Back to the ground state, nothing pending (a hard reset).
    void reset();
    // Plain text normally goes on in runs; off, every character is handed on
    // alone (the same result: tests and fuzzers compare the two).
    void set_runs(bool on) { runs_ = on; }
    // While a string is handed on: it ended with BEL rather than ST (a
    // reply to it ends the same way).
    bool string_ended_by_bel() const { return ended_by_bel_; }
    // OSC 52 (the clipboard) may be this long; other strings kMaxString.
    static constexpr size_t kMaxClipboardString = (1u << 20) / 3 * 4 + 16;

private:
    enum State : uint8_t {
        Ground,
        Escape,
        CsiParam,
        CsiIgnore,
        DcsParam,
        DcsData,
        DcsIgnore,
        Osc,
        SosString,
    };
    void code(char32_t c);  // one decoded code point
    void flush_text();
    const char* decode_text(const char* p, const char* end);
    void c0(unsigned char c);
    void c1(unsigned c);
    void esc_final(char32_t c);
    void param_byte(char32_t c, bool dcs);
    const char* csi_params(const char* p, const char* end);
    void string_byte(char32_t c);
    void begin_sequence();
    void end_string(bool ok);
    void append_utf8(char32_t c);

    Sink& sink_;
    State state_ = Ground;
    bool runs_ = true;
    // UTF-8 decoding: continuation bytes still wanted, the code point so
    // far, and the range the next byte must fall in.
    int utf8_needed_ = 0;
    char32_t utf8_code_ = 0;
    unsigned char utf8_low_ = 0x80, utf8_high_ = 0xbf;
    // A sequence being read.
    Sequence sequence_;
    bool esc_in_string_ = false;  // ESC seen inside a string: ST if '\' follows
    bool string_over_ = false;
    bool ended_by_bel_ = false;
    std::string string_;
    // Decoded text waiting to be handed on in one call.
    static constexpr size_t kTextBuf = 256;
    char32_t text_buf_[kTextBuf];
    size_t text_len_ = 0;
};

}  // namespace term
