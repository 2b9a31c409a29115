// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include "net/url.h"

namespace {

struct UrlCase {
  const char* sentence;
  const char* text;
  Url expected;
  const char* fullForm;
};

// Failures name the row by its sentence.
void PrintTo(const UrlCase& c, std::ostream* os) {
  *os << c.sentence;
}

Url parts(const char* protocol, const char* user, const char* password, const char* host, const char* port,
          const char* path, const char* document, const char* params, const char* bookmark) {
  return Url{protocol, user, password, host, port, path, document, params, bookmark};
}

const UrlCase kCases[] = {
    {"a plain address has a host, a path and a document",
     "https://download.example/downloads/verinfos.ziehfix",
     parts("https", "", "", "download.example", "", "/downloads/", "verinfos.ziehfix", "", ""),
     "https://download.example/downloads/verinfos.ziehfix"},
    {"every field is taken apart and the bookmark is left off the full form",
     "http://anna:geheim@host.example:8080/a/b/c.txt?x=1&y=2#mark",
     parts("http", "anna", "geheim", "host.example", "8080", "/a/b/", "c.txt", "x=1&y=2", "mark"),
     "http://anna:geheim@host.example:8080/a/b/c.txt?x=1&y=2"},
    {"a user name without a password keeps no colon", "http://anna@host/",
     parts("http", "anna", "", "host", "", "/", "", "", ""), "http://anna@host/"},
    {"the password is split at the first colon", "ftp://u:p:q@host/f",
     parts("ftp", "u", "p:q", "host", "", "/", "f", "", ""), "ftp://u:p:q@host/f"},
    {"no path at all gives the path slash", "http://host.example",
     parts("http", "", "", "host.example", "", "/", "", "", ""), "http://host.example/"},
    {"the default port of http is left off the full form", "http://host:80/x",
     parts("http", "", "", "host", "80", "/", "x", "", ""), "http://host/x"},
    {"the default port of https is left off regardless of case", "HTTPS://host:443/x",
     parts("HTTPS", "", "", "host", "443", "/", "x", "", ""), "HTTPS://host/x"},
    {"the default port of ftp is left off the full form", "ftp://host:21/x",
     parts("ftp", "", "", "host", "21", "/", "x", "", ""), "ftp://host/x"},
    {"another protocol's default port is kept", "https://host:80/x",
     parts("https", "", "", "host", "80", "/", "x", "", ""), "https://host:80/x"},
    {"an unknown protocol always shows its port", "gopher://host:70/x",
     parts("gopher", "", "", "host", "70", "/", "x", "", ""), "gopher://host:70/x"},
    {"an IPv6 address in brackets is the host", "http://[2001:db8::1]:8080/index.html",
     parts("http", "", "", "2001:db8::1", "8080", "/", "index.html", "", ""),
     "http://[2001:db8::1]:8080/index.html"},
    {"an IPv6 address without a port keeps its brackets in the full form", "https://[::1]/d",
     parts("https", "", "", "::1", "", "/", "d", "", ""), "https://[::1]/d"},
    {"params end the authority even without a path", "http://host?q=a/b",
     parts("http", "", "", "host", "", "/", "", "q=a/b", ""), "http://host/?q=a/b"},
    {"a slash inside the params does not move the path", "http://host/dir/doc?a=/x/y",
     parts("http", "", "", "host", "", "/dir/", "doc", "a=/x/y", ""), "http://host/dir/doc?a=/x/y"},
    {"a bookmark alone is never part of the full form", "http://host/doc#top",
     parts("http", "", "", "host", "", "/", "doc", "", "top"), "http://host/doc"},
    {"the protocol is kept exactly as written", "HtTp://Host/Doc",
     parts("HtTp", "", "", "Host", "", "/", "Doc", "", ""), "HtTp://Host/Doc"},
};

class UrlParser : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlParser, SplitsAndRebuilds) {
  const UrlCase& c = GetParam();
  const Url u = parseUrl(QString::fromUtf8(c.text));
  SCOPED_TRACE(c.sentence);
  EXPECT_EQ(u.protocol, c.expected.protocol);
  EXPECT_EQ(u.userName, c.expected.userName);
  EXPECT_EQ(u.password, c.expected.password);
  EXPECT_EQ(u.host, c.expected.host);
  EXPECT_EQ(u.port, c.expected.port);
  EXPECT_EQ(u.path, c.expected.path);
  EXPECT_EQ(u.document, c.expected.document);
  EXPECT_EQ(u.params, c.expected.params);
  EXPECT_EQ(u.bookmark, c.expected.bookmark);
  EXPECT_EQ(u.fullForm(), QString::fromUtf8(c.fullForm));
}

INSTANTIATE_TEST_SUITE_P(Table, UrlParser, ::testing::ValuesIn(kCases));

TEST(UrlParser, FullFormParsesBackToTheSameRequest) {
  for (const UrlCase& c : kCases) {
    const Url u = parseUrl(QString::fromUtf8(c.text));
    const Url again = parseUrl(u.fullForm());
    EXPECT_EQ(again.requestTarget(), u.requestTarget()) << c.sentence;
    EXPECT_EQ(again.host, u.host) << c.sentence;
  }
}

TEST(UrlParser, DefaultPortsAreKnownForThreeProtocolsOnly) {
  EXPECT_EQ(defaultPortOf("Http"), "80");
  EXPECT_EQ(defaultPortOf("HTTPS"), "443");
  EXPECT_EQ(defaultPortOf("ftp"), "21");
  EXPECT_EQ(defaultPortOf("gopher"), "");
}

}  // namespace
