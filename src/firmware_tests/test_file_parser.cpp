// Reads a test file: the file's own statements (program, board, the inline
// board statements) and its tests, each statement into its Action.

#include <cctype>
#include <map>
#include <sstream>

#include "firmware_tests/line_words.h"
#include "firmware_tests/test_file.h"
#include "sim/board_file.h"

namespace tolva::firmware_tests {

namespace {

/// A statement that cannot be read; the parser turns it into a TestFileError with its line.
struct BadStatement {
    std::string message;
    int line = 0;  ///< 0: the line being read
};

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A digit is not accepted here, so a word that begins like a number but cannot be read as one is
// an error and not a name.
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '?' || c == '@'; }

/// The words of one statement, read from the front.
class WordReader {
  public:
    // Holds a reference to the words, so the vector must outlive the reader.
    explicit WordReader(const std::vector<std::string>& words) : words_(words) {}

    bool at_end() const { return next_ >= words_.size(); }
    // Lower-cased for comparing with keywords, and empty at the end of the line. The two cannot be
    // confused, because split_line produces no empty word.
    std::string peek() const { return at_end() ? std::string() : lower(words_[next_]); }
    // Moves on only when the word matches, so callers can try one alternative after another. The
    // word passed in must be in lower case.
    bool take(const std::string& word) {
        if (peek() != word) return false;
        ++next_;
        return true;
    }
    // Returns the word in its original case, which names of symbols and files need; callers that
    // expect a keyword lower it themselves.
    std::string take_any(const std::string& what) {
        if (at_end()) throw BadStatement{what + " expected at the end of the line"};
        return words_[next_++];
    }
    void require(const std::string& word) {
        if (!take(word)) throw BadStatement{"'" + word + "' expected" + found()};
    }
    void require_end() {
        if (!at_end()) throw BadStatement{"unexpected '" + words_[next_] + "'"};
    }
    // Begins with its own separator, so that it can be appended directly to a message: '='
    // expected, not '5'.
    std::string found() const { return at_end() ? " at the end of the line" : ", not '" + words_[next_] + "'"; }

  private:
    const std::vector<std::string>& words_;
    size_t next_ = 0;
};

Operand read_operand(WordReader& reader) {
    const std::string word = reader.take_any("a number or a name");
    // A number is tried first. A name is kept unresolved, since the program's symbols are not
    // known while parsing, so a misspelt name passes here.
    if (const auto number = sim::parse_board_number(word)) return Operand{*number, {}};
    if (!is_name_start(word[0])) throw BadStatement{"a number or a name expected, not '" + word + "'"};
    return Operand{0, word};
}

/// `within N cycles`, when it follows.
std::optional<Operand> read_within(WordReader& reader) {
    // Without the word nothing is consumed and the limit is absent; once it is there, the number
    // and the word cycles must follow.
    if (!reader.take("within")) return std::nullopt;
    const Operand cycles = read_operand(reader);
    reader.require("cycles");
    return cycles;
}

const std::map<std::string, Target::Kind>& plain_targets() {
    using Kind = Target::Kind;
    static const std::map<std::string, Kind> targets = {
        {"a", Kind::a},           {"psw", Kind::psw},     {"c", Kind::carry},         {"ac", Kind::auxCarry},
        {"f0", Kind::f0},         {"f1", Kind::f1},       {"bs", Kind::bankSelect},   {"sp", Kind::stackPointer},
        {"t", Kind::timer},       {"p1", Kind::p1},       {"p2", Kind::p2},           {"bus", Kind::bus},
        {"pc", Kind::pc},         {"cycles", Kind::cycles}, {"stack", Kind::stack},   {"dbb", Kind::dbb},
        {"sts", Kind::sts}};
    return targets;
}

Target parse_target(WordReader& reader) {
    Target target;
    const std::string word = lower(reader.take_any("a register, a flag or a memory"));
    // Holds just the lower-cased word, such as ram; target_name adds the brackets and addresses
    // for messages.
    target.text = word;
    // The length test keeps longer words out, and r8 falls through to the table lookup, which
    // reports it as unknown.
    if (word.size() == 2 && word[0] == 'r' && word[1] >= '0' && word[1] <= '7') {
        target.kind = Target::Kind::reg;
        target.reg = static_cast<uint8_t>(word[1] - '0');
        return target;
    }
    if (word == "ram" || word == "xram") {
        target.kind = word == "ram" ? Target::Kind::ram : Target::Kind::xram;
        reader.require("[");
        target.address = read_operand(reader);
        // The order of the two ends is not checked here, because either may be a name without a
        // value yet; memory_error reports a backwards range when the test runs.
        if (reader.take("..")) target.last = read_operand(reader);
        reader.require("]");
        return target;
    }
    const auto found = plain_targets().find(word);
    if (found == plain_targets().end()) throw BadStatement{"no register, flag or memory is named '" + word + "'"};
    target.kind = found->second;
    return target;
}

std::vector<Operand> read_values(WordReader& reader) {
    // The list starts with a required operand, so it is never empty, and a comma with nothing
    // after it is an error.
    std::vector<Operand> values{read_operand(reader)};
    while (reader.take(",")) values.push_back(read_operand(reader));
    return values;
}

std::optional<Comparison> read_comparison(WordReader& reader) {
    static const std::map<std::string, Comparison> signs = {
        {"==", Comparison::equal}, {"!=", Comparison::notEqual},     {"<", Comparison::less},
        {"<=", Comparison::lessOrEqual}, {">", Comparison::greater}, {">=", Comparison::greaterOrEqual}};
    // The sign is looked at before it is consumed, so the caller can still quote the unexpected
    // word in its message.
    const auto found = signs.find(reader.peek());
    if (found == signs.end()) return std::nullopt;
    reader.take_any("");
    return found->second;
}

/// OP VALUE[,...] after the target (and its mask): a list only for a range, and only with == or !=.
void read_comparison_and_values(WordReader& reader, Expectation& expectation) {
    const auto comparison = read_comparison(reader);
    if (!comparison) throw BadStatement{"a comparison (== != < <= > >=) expected" + reader.found()};
    expectation.comparison = *comparison;
    expectation.values = read_values(reader);
    // A range is recognised by its second address, even if it covers one cell. So ram[0x20..0x21]
    // == 1, 2 is accepted, while the same range with < and a plain a == 1, 2 are both refused.
    const bool range = expectation.target.last.has_value();
    const bool equality = *comparison == Comparison::equal || *comparison == Comparison::notEqual;
    if (range && !equality) throw BadStatement{"a range compares with == or != only"};
    if (!range && expectation.values.size() > 1) throw BadStatement{"a list of values needs a range ram[A..B]"};
}

Expectation read_expectation(WordReader& reader) {
    Expectation expectation;
    expectation.target = parse_target(reader);
    if (reader.take("&")) expectation.mask = read_operand(reader);
    read_comparison_and_values(reader, expectation);
    return expectation;
}

// Lists what is refused, so a kind added to Target is settable unless it is named here, and then
// write_plain needs a case for it.
bool is_settable(Target::Kind kind) {
    using Kind = Target::Kind;
    return kind != Kind::p1 && kind != Kind::p2 && kind != Kind::bus && kind != Kind::cycles && kind != Kind::stack &&
           kind != Kind::dbb && kind != Kind::sts;
}

Action read_set(WordReader& reader) {
    SetStatement set;
    set.target = parse_target(reader);
    if (!is_settable(set.target.kind)) throw BadStatement{"'" + set.target.text + "' cannot be set"};
    reader.require("=");
    set.values = read_values(reader);
    if (!set.target.last && set.values.size() > 1) throw BadStatement{"a list of values needs a range ram[A..B]"};
    return set;
}

DriveStatement read_drive(WordReader& reader) {
    DriveStatement drive;
    drive.net = reader.take_any("a port or a pin");
    // The board reader judges the net's name through a made-up statement, which keeps the accepted
    // names the same in tests and board files. The level 0 is a placeholder and the parsed board
    // is dropped; the real level is read below and may be a symbol's name.
    const auto checked = sim::parse_board("drive " + drive.net + " = 0");
    // Just the message is passed on: the board reader's line refers to the made-up text, while the
    // parser adds the line of the test file.
    if (const auto* error = std::get_if<sim::BoardError>(&checked)) throw BadStatement{error->message};
    reader.require("=");
    drive.level = read_operand(reader);
    return drive;
}

Action read_run(WordReader& reader) {
    // Must be tried before the operand, which would otherwise accept until as the name of a
    // symbol.
    if (reader.take("until")) {
        RunUntil run;
        run.address = read_operand(reader);
        run.within = read_within(reader);
        return run;
    }
    RunCycles run{read_operand(reader)};
    reader.require("cycles");
    return run;
}

Action read_host(WordReader& reader) {
    if (reader.take("write")) {
        HostWrite write;
        if (!reader.take("data")) {
            reader.require("command");
            write.command = true;
        }
        write.value = read_operand(reader);
        return write;
    }
    if (!reader.take("read")) throw BadStatement{"'write' or 'read' expected" + reader.found()};
    HostRead read;
    if (!reader.take("data")) {
        reader.require("status");
        read.status = true;
    }
    // The comparison is optional, so anything left on the line other than within has to be one.
    // The line names no target of its own; it follows from data or status.
    if (reader.peek() != "within" && !reader.at_end()) {
        Expectation expectation;
        expectation.target.kind = read.status ? Target::Kind::sts : Target::Kind::dbb;
        expectation.target.text = read.status ? "host read status" : "host read data";
        read_comparison_and_values(reader, expectation);
        read.expectation = expectation;
    }
    read.within = read_within(reader);
    // The limit is read before it is refused, so that the message can explain why it does not
    // apply to a status.
    if (read.within && read.status) throw BadStatement{"'within' waits for a data byte: host read data"};
    return read;
}

/// One statement of a test.
Action read_action(WordReader& reader) {
    const std::string keyword = lower(reader.take_any("a statement"));
    if (keyword == "set") return read_set(reader);
    if (keyword == "drive") return read_drive(reader);
    if (keyword == "at") {
        const Operand cycle = read_operand(reader);
        // read_drive starts after its keyword, so the keyword is consumed here, as it is for a
        // plain drive.
        reader.require("drive");
        DriveStatement drive = read_drive(reader);
        drive.atCycle = cycle;
        return drive;
    }
    if (keyword == "run") return read_run(reader);
    if (keyword == "call") {
        CallStatement call{read_operand(reader), std::nullopt};
        call.within = read_within(reader);
        return call;
    }
    if (keyword == "expect") return ExpectStatement{read_expectation(reader)};
    if (keyword == "host") return read_host(reader);
    throw BadStatement{"no statement of a test begins with '" + keyword + "'"};
}

// The words drive and at also begin statements of a test. Which meaning applies depends on whether
// a test is open, so this is asked outside tests only. The rest of the statement is left to the
// board reader.
bool is_board_statement(const std::string& keyword) {
    return keyword == "xram" || keyword == "wire" || keyword == "drive" || keyword == "pulse" ||
           keyword == "expander" || keyword == "tie" || keyword == "analog" || keyword == "at";
}

// Splits at white space alone, for the program line: split_line would cut --cpu=8042 into three
// words at the equals sign.
std::vector<std::string> whitespace_words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

/// The reader of a whole file, line by line.
class FileReader {
  public:
    void read_line(int number, const std::string& line) {
        const LineWords words = split_line(line);
        if (words.error) throw BadStatement{*words.error};
        boardLines_.emplace_back();
        if (words.words.empty()) return;
        WordReader reader(words.words);
        // An open test decides how the line is read; its end statement switches back to the file's
        // own statements.
        if (test_) return read_test_line(number, words, reader);
        read_file_line(number, line, words, reader);
    }

    TestFile finish() {
        // Blames the line where the test began, since the end of the file would not show which
        // test is open.
        if (test_) throw BadStatement{"the test \"" + test_->name + "\" has no 'end'", test_->line};
        for (const std::string& line : boardLines_) file_.inlineBoard += line + "\n";
        return file_;
    }

  private:
    void read_test_line(int number, const LineWords& words, WordReader& reader) {
        if (reader.take("end")) {
            reader.require_end();
            // A test joins the file when its end is read, so an unfinished one is not among the
            // tests.
            file_.tests.push_back(*test_);
            test_.reset();
            return;
        }
        Statement statement{number, words.text, read_action(reader)};
        // The statement readers stop after what they understand; this is where leftover words are
        // refused.
        reader.require_end();
        test_->statements.push_back(std::move(statement));
    }

    void read_file_line(int number, const std::string& line, const LineWords& words, WordReader& reader) {
        // Looked at without consuming it, because read_program splits the line again from its
        // start and the board check needs the word too.
        const std::string keyword = reader.peek();
        if (reader.take("test")) {
            const std::string name = reader.take_any("the test's name in quotes");
            if (!is_quoted(name)) throw BadStatement{"the test's name in quotes expected, not '" + name + "'"};
            reader.require_end();
            // From the next line on, lines go to read_test_line.
            test_ = TestCase{unquoted(name), number, {}};
        } else if (keyword == "program") {
            read_program(number, words.text);
        } else if (reader.take("board")) {
            if (!file_.boardName.empty()) throw BadStatement{"a second board file"};
            file_.boardName = reader.take_any("the board file's name");
            file_.boardLine = number;
            reader.require_end();
        } else if (is_board_statement(keyword)) {
            // Replaces the empty entry that read_line has just added. The indentation is kept and
            // the comment cut off; with no # the whole line is taken.
            boardLines_.back() = line.substr(0, line.find('#'));
        } else {
            throw BadStatement{"no statement of a test file begins with '" + words.words[0] + "'"};
        }
    }

    void read_program(int number, const std::string& text) {
        if (!file_.programName.empty()) throw BadStatement{"a second program"};
        std::vector<std::string> words = whitespace_words(text);
        if (words.size() < 2) throw BadStatement{"the program's file name expected"};
        file_.programName = words[1];
        // The first word is the keyword and the second the file name; the rest is kept as written,
        // in order, and may be empty.
        file_.programOptions.assign(words.begin() + 2, words.end());
        file_.programLine = number;
    }

    TestFile file_;
    std::optional<TestCase> test_;
    std::vector<std::string> boardLines_;  ///< a line per line of the file, empty but for board statements
};

}  // namespace

std::variant<TestFile, TestFileError> parse_test_file(const std::string& text) {
    FileReader reader;
    std::istringstream lines(text);
    int number = 0;
    try {
        for (std::string line; std::getline(lines, line);) {
            // getline removes just the line feed, so the carriage return of a CRLF ending is taken
            // off here.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // The number is raised before the line is read, so the handler below sees the line
            // that failed.
            reader.read_line(++number, line);
        }
        TestFile file = reader.finish();
        if (file.programName.empty()) return TestFileError{1, "the file names no program (program FILE)"};
        return file;
    } catch (const BadStatement& bad) {
        return TestFileError{bad.line != 0 ? bad.line : number, bad.message};
    }
}

}  // namespace tolva::firmware_tests
