#include "services/options_help.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "services/answers.h"
#include "services/error_trace.h"
#include "services/line_words.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// One help page: the option's code, the heading's title and subtitle, and
// the body lines (lines 4 on), each written after a 10-blank indent.
struct HelpPage {
  std::string_view code;
  std::string_view title;
  std::string_view subtitle;
  // With the three heading lines, a body can hold at most 21 lines to fit the 24-line page that
  // KLBHOP builds.
  std::initializer_list<std::string_view> body;
};

// The pages of the six options shown in the menu, in the order of "??".
const std::array<HelpPage, 6> kPages = {{
    {"bat", "BAT", "Run in batch",
     {
        " If you are running in any mode where it is not possible to",
        " make corrections to invalid input, choose option BAT.",
        "",
        " After encountering invalid input, the program will give an",
        " error message and then stop.",
        "",
        " If you select option STI, SIF or ASI then BAT is selected",
        " as well.",
        "",
        " Further details are given in KALIDOR Document",
        "       KLD-1 Section 5.3.",
        "",
     }},
    {"bpr", "BPR", "Brief Prompts",
     {
        " With option BPR, the amount of screen output is reduced in",
        " some places within the program.",
        " For example, this affects prompts where sets of variables",
        " are being chosen. If you are familiar with this program",
        " and do not need full prompts, select option BPR.",
        "",
        " Further details are given in KALIDOR Document",
        "       KLD-1 Section 5.4.",
     }},
    {"log", "LOG", "Output to a log file",
     {
        " If you choose the option LOG, you will be asked",
        " the name of the LOG file to be created.",
        "",
        " The program will record in the  LOG file all output",
        " to the screen.",
        "",
        " If you are running the program interactively, output will",
        " go to both the log file and the screen.",
        "",
        " If you are running the program from a Stored-input file,",
        " you can choose whether or not there is screen output as",
        " well as to the log file.",
        "",
        " Further details are given in KALIDOR Document",
        "       KLD-1 Section 5.3.3.",
     }},
    {"sti", "STI", "Take inputs from a Stored-input file",
     {
        " The program takes all its inputs from a Stored-input",
        " file. This is a text file containing input responses in",
        " just the order and format that they would be given if the",
        " program was running interactively.",
        "",
        " The program will run to completion (provided the data",
        " on the file are correct) and only returns control to the",
        " terminal once it has finished running.",
        "",
        " Further details are given in KALIDOR Document",
        "       KLD-1 Section 5.3.",
     }},
    {"sif", "SIF", "Store inputs on a file",
     {
        " The program stores all your terminal inputs on a text file",
        " called a Stored-input file. You will be asked for the name",
        " of this newly created file.",
        "",
        " To rerun the program with the same inputs, choose option STI.",
        " You can also edit the file before using it to change some",
        " of your inputs.",
        " Adding comments (starting with !) after your responses",
        " helps you read and edit the Stored-input file later.",
        "",
        " Further details are given in KALIDOR Document",
        "       KLD-1 Section 5.3.",
     }},
    {"asi", "ASI", "Add to a Stored-Input file",
     {
        " A Stored-input file is a text file containing input",
        " responses normally given to a program from the terminal.",
        "",
        " If you choose ASI and give the name of an incomplete",
        " Stored-input file,the program takes its inputs from this",
        " file. When the program comes to  the end of this file, it",
        " transfers control to you so you can continue running the",
        " program interactively.",
        "",
        " Your responses will be added to the end of the Stored-input",
        " file to create a complete new file.",
        "",
        " Further details are given in KALIDOR Document",
        "       KLD-1 Section 5.3.",
     }},
}};

// KLIBOP compares the code with these, case ignored, to set known.
constexpr std::array<std::string_view, 8> kKnownCodes = {"bat", "bpr", "log", "sti", "sif", "asi", "dro", "dre"};

}  // namespace

void KLBHM(std::string_view title, std::string_view subtitle, i4 width, CharArrayRef page, Chars err) {
  (void)err;
  // A page of fewer than three lines is left untouched.
  if (page.count() < 3) return;
  const std::size_t len = page.len();
  // A negative width counts as 0, and the width never exceeds the line length.
  const std::size_t w = std::min<std::size_t>(static_cast<std::size_t>(std::max<i4>(width, 0)), len);
  page(1) = " ";
  page(3) = " ";
  Chars rule = page(2);
  rule = " ";
  for (std::size_t c = 2; c + 1 <= w; ++c) rule.at(c) = '=';
  std::string heading = " " + std::string(title) + "  " + std::string(subtitle);
  std::size_t from;
  if (title.size() + subtitle.size() + 19 < w) {
    heading += ' ';
    from = 16;
  } else {
    from = 6;
    if (heading.size() + from - 1 < w) heading.append(w - (heading.size() + from - 1), ' ');
  }
  // Characters past the line's length are dropped.
  for (std::size_t i = 0; i < heading.size() && from + i <= len; ++i) rule.at(from + i) = heading[i];
}

void KLBBM(i4& stop, Chars err) {
  KLTO(" ", err);
  if (!err.is_error()) KLTO1(" ======================================%s", std::string(39, '='), 0, err);
  if (!err.is_error()) KLTO(" ", err);
  if (!err.is_error()) KLTO(" Enter <Carriage Return> to continue HELP information, or", err);
  if (!err.is_error()) KLTO(" any other key to stop HELP information.", err);
  Text<1> answer;
  if (!err.is_error()) KLINCS(answer, err);
  if (err.is_error()) return void(PERET("KLBBM "));
  // A blank answer gives 0 (continue); anything else gives 1 (stop).
  stop = answer[0] == ' ' ? 0 : 1;
}

void KLBHOP(std::string_view code, i4 all, Chars err) {
  CharArray page(79, 24);
  for (const HelpPage& help : kPages) {
    // With all 0, only the page whose code matches is shown, and the loop ends after it.
    if (all == 0 && !text_eq(code, help.code)) continue;
    KLBHM(help.title, help.subtitle, 79, page, err);
    i4 line = 3;
    for (const std::string_view text : help.body) page(static_cast<std::size_t>(++line)) = std::string(10, ' ') + std::string(text);
    KLTOAC("t", 0, 24, page, 1, line, err);
    if (err.is_error()) return void(PERET("KLBHOP"));
    if (all == 0) break;
    // No prompt is given after "asi", the last page of the listing.
    if (help.code == "asi") break;
    i4 stop = 0;
    KLBBM(stop, err);
    if (err.is_error()) return void(PERET("KLBHOP"));
    if (stop != 0) break;
  }
  // Written after the loop in every case, including when no page matched.
  KLTO(R"(\n End of help - Returned to main menu\n)", err);
  if (err.is_error()) PERET("KLBHOP");
}

// all is set only when the word is "?" and is otherwise left as it was, so callers must clear it
// first, as KLHOP does. start and end are the 1-based inclusive positions of the first word.
void KLIBOP(Chars request, i4 limit, Chars code, i4& known, i4& all, Chars err) {
  while (true) {
    i4 found = 0, start = 0, end = 0;
    KLGNWL(request.view(), 1, found, start, end, err);
    if (err.is_error()) return void(PERET("KLIBOP"));
    if (found != 0) {
      const std::string_view word =
          request.view().substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1));
      if (word == "?") {
        all = 1;
        code = " ";
      } else {
        // Any other word is cut to its first limit characters; a limit of 0 or less gives an empty
        // code.
        code = word.substr(0, static_cast<std::size_t>(std::max<i4>(limit, 0)));
      }
      known = std::any_of(kKnownCodes.begin(), kKnownCodes.end(),
                          [&](std::string_view c) { return text_eq(code.view(), c); })
                  ? 1
                  : 0;
      return;
    }
    // The request holds no word: prompt, read a new request into request and look again.
    KLTO("Please enter help option", err);
    if (!err.is_error()) KLINCS(request, err);
    if (err.is_error()) return void(PERET("KLIBOP"));
  }
}

void KLHOP(Chars request, i4 limit, Chars code, Chars err) {
  i4 known = 0, all = 0;
  KLIBOP(request, limit, code, known, all, err);
  if (err.is_error()) return void(PERET("KLHOP "));
  if (all != 0 || known != 0) {
    KLBHOP(code.view(), all, err);
  } else {
    // Neither "?" nor a known code.
    KLTO1(" Either '%t' is not an option or no help is available yet.", code.view(), 0, err);
  }
  if (err.is_error()) PERET("KLHOP ");
}

}  // namespace kel
