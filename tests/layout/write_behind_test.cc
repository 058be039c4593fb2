// The sink written on a thread of its own: every byte in the order written,
// from that thread only, and a failure of the sink thrown on the caller's
// thread, after which nothing more is written.

#include "layout/write_behind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "failure/failure.h"
#include "text/text_sink.h"

namespace quillmar {
namespace {

// Keeps what it gets and on which thread; fails with code `code` at write
// number `failing` (from 1; 0 never).
class WatchedSink : public StringSink {
 public:
  explicit WatchedSink(int failing = 0) : failing_(failing) {}
  void write(std::string_view bytes) override {
    ++writes;
    if (std::this_thread::get_id() == caller) on_caller = true;
    if (writes == failing_) throw Failure(FailureCode::disk_full);
    StringSink::write(bytes);
  }
  int writes = 0;
  bool on_caller = false;
  std::thread::id caller = std::this_thread::get_id();

 private:
  int failing_;
};

std::string numbered_pieces(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(i) + ",";
  return text;
}

TEST(WriteBehind, EveryByteInOrderFromItsOwnThread) {
  const std::string expected = numbered_pieces(5000);
  for (const std::size_t buffer : {7u, 4096u, 1u << 20}) {
    WatchedSink sink;
    {
      WriteBehind behind(sink, buffer);
      for (std::size_t at = 0; at < expected.size();) {
        const std::size_t piece = std::min<std::size_t>(1 + at % 13, expected.size() - at);
        behind.write(std::string_view(expected).substr(at, piece));
        at += piece;
      }
      behind.finish();
      // All of it before finish returns, not at the end of the sink's life.
      EXPECT_TRUE(sink.text == expected) << buffer;
    }
    EXPECT_FALSE(sink.on_caller) << buffer;
    EXPECT_GE(sink.writes, buffer < 1000 ? 1000 : 1) << buffer;
  }
}

TEST(WriteBehind, AFailureOfTheSinkReachesTheCaller) {
  for (const int failing : {1, 3}) {
    WatchedSink sink(failing);
    WriteBehind behind(sink, 100);
    bool thrown = false;
    try {
      for (int i = 0; i < 1000; ++i) behind.write(numbered_pieces(10));
      behind.finish();
    } catch (const Failure& failure) {
      thrown = true;
      EXPECT_EQ(failure.code(), FailureCode::disk_full);
    }
    EXPECT_TRUE(thrown) << failing;
    // The writes handed over before the failure was seen, and no more.
    EXPECT_LE(sink.writes, failing + 1) << failing;
  }
}

// A run that ends early (an interrupt, a failure of the layout) leaves the
// sink between writes, with no thread left running.
TEST(WriteBehind, EndsWithoutFinishBetweenWrites) {
  WatchedSink sink;
  {
    WriteBehind behind(sink, 10);
    for (int i = 0; i < 100; ++i) behind.write("0123456789");
  }
  // Whole buffers as handed over, each written once.
  ASSERT_EQ(sink.text.size() % 10, 0u);
  for (std::size_t at = 0; at < sink.text.size(); at += 10) EXPECT_EQ(sink.text.substr(at, 10), "0123456789") << at;
}

}  // namespace
}  // namespace quillmar
