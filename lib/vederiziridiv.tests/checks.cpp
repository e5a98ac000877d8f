/*
 * Builds the failure text for the suite's checks and ends the process. Each Assert function tests
 * its condition and only on failure turns its TMessage into text through Build, adds the got and
 * expected values where it has them, and hands the line to Fail, which never returns.
 */
#include "plasticarray/checks.h"

#include <cstdio>
#include <cstdlib>

namespace plasticarray::selftests {

namespace {

// The failed check's text: Msg, then the two values as " (got ..., expected ...)".
rt::ByteString WithValues(const TMessage& Msg, std::string_view Got, std::string_view Expected,
                          std::string_view Quote) {
  // Quote wraps both values alike: it is empty for numbers and a double quote for strings, so a
  // failed string check ends like (got "b", expected "a").
  rt::ByteString Text = Msg.Build();
  Text += " (got ";
  Text += Quote;
  Text += Got;
  Text += Quote;
  Text += ", expected ";
  Text += Quote;
  Text += Expected;
  Text += Quote;
  Text += ")";
  return Text;
}

}  // namespace

rt::ByteString TMessage::Build() const {
  rt::ByteString Text(FHead);
  // The tail is written only together with the number, so a message made from a literal alone is
  // just its head.
  if (FHasNumber) {
    Text += rt::ToDecimal(FNumber);
    Text += FTail;
  }
  return Text;
}

void Fail(const rt::ByteString& Msg) {
  std::fwrite("FAILURE: ", 1, 9, stdout);
  std::fwrite(Msg.Data(), 1, Msg.Length(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(1);
}

void AssertTrue(bool Condition, const TMessage& Msg) {
  if (!Condition) Fail(Msg.Build());
}

void AssertFalse(bool Condition, const TMessage& Msg) {
  if (Condition) Fail(Msg.Build());
}

void AssertEquals(std::int32_t Got, std::int32_t Expected, const TMessage& Msg) {
  if (Got != Expected) Fail(WithValues(Msg, rt::ToDecimal(Got).View(), rt::ToDecimal(Expected).View(), ""));
}

void AssertEquals(const rt::ByteString& Got, const rt::ByteString& Expected, const TMessage& Msg) {
  if (Got != Expected) Fail(WithValues(Msg, Got.View(), Expected.View(), "\""));
}

TIntArray MakeIntArray(std::initializer_list<std::int32_t> Values) {
  TIntArray Result;
  for (std::int32_t Value : Values) Result.Push(Value);
  return Result;
}

}  // namespace plasticarray::selftests
