// The result document from arbitrary texts in every host kind: never beyond
// 4095 characters, and for the XML forms, and the error document of every
// host kind, well-formed UTF-8 with every text escaped, also at the bound.
// PRTG's <Text> holds at most 2,000 characters, its error document's too.
// In the plain-text forms no text starts a line: the line ends stand where
// they stand for the same texts with "x" for each control character.
#include <string>
#include <vector>

#include "common/records.h"
#include "fuzz_support.h"
#include "output/channels.h"
#include "output/prtg_text.h"
#include "output/result_document.h"

namespace {

kestrovan::ResultDocument build(kestrovan::HostKind host, unsigned repeat,
                                const std::vector<std::string>& parts,
                                const kestrovan::RunOptions& options) {
  kestrovan::ResultDocument document{host, "", 0};
  kestrovan::begin_document(document);
  kestrovan::begin_text(document);
  for (unsigned i = 0; i < repeat; ++i) kestrovan::append_text(document, parts[0]);
  kestrovan::end_text(document, options);
  for (unsigned i = 0; i < repeat; ++i) {
    kestrovan::write_channel(document, options, parts[1], parts[2], parts[3]);
  }
  kestrovan::end_document(document);
  return document;
}

// The characters of the first <Text> element, as PRTG counts them.
std::size_t text_characters(const std::string& document) {
  const std::size_t start = document.find("<Text>");
  const std::size_t end = document.find("</Text>");
  if (start == std::string::npos || end == std::string::npos) return 0;
  return kestrovan::xml_text_characters(
      std::string_view(document).substr(start + 6, end - start - 6));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 2) return 0;
  auto host = static_cast<kestrovan::HostKind>(data[0] % 5);
  unsigned repeat = data[1] % 8 + 1;
  std::vector<std::string> parts =
      fuzz::split(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), '\x01');
  parts.resize(5);
  kestrovan::RunOptions options = kestrovan::parse_run_options(parts[4]);
  kestrovan::ResultDocument document = build(host, repeat, parts, options);
  fuzz::check(document.text.size() <= kestrovan::kDocumentCapacity, "document beyond 4095");
  if (kestrovan::is_xml_host(host)) {
    fuzz::check(fuzz::well_formed_xml(document.text), "XML document not well-formed");
    fuzz::check(fuzz::valid_utf8(document.text), "XML document not UTF-8");
  } else {
    // The same texts with "x" for each control character.
    std::vector<std::string> tame = parts;
    for (std::size_t i = 0; i < 4; ++i) {
      for (char& c : tame[i]) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = 'x';
      }
    }
    const std::string reference = build(host, repeat, tame, options).text;
    fuzz::check(reference.size() == document.text.size(), "plain text changed its length");
    for (std::size_t i = 0; i < reference.size(); ++i) {
      const bool line_end = document.text[i] == '\n' || document.text[i] == '\r';
      fuzz::check(line_end == (reference[i] == '\n'), "a text started a line of its own");
    }
  }
  if (host == kestrovan::HostKind::kExexml) {
    fuzz::check(text_characters(document.text) <= kestrovan::kPrtgTextLimit,
                "PRTG's text beyond its limit");
  }

  std::string message;
  for (unsigned i = 0; i < repeat * repeat; ++i) message += parts[0];
  kestrovan::error_document(document, message);
  fuzz::check(document.text.size() <= kestrovan::kDocumentCapacity, "error document beyond 4095");
  fuzz::check(fuzz::well_formed_xml(document.text), "error document not well-formed");
  fuzz::check(fuzz::valid_utf8(document.text), "error document not UTF-8");
  if (host == kestrovan::HostKind::kExexml) {
    fuzz::check(text_characters(document.text) <= kestrovan::kPrtgTextLimit,
                "PRTG's error text beyond its limit");
  }
  kestrovan::error_document(document, document.text);
  fuzz::check(fuzz::valid_utf8(document.text), "error document of its own text: UTF-8");
  fuzz::check(fuzz::well_formed_xml(document.text), "error document of its own text");
  return 0;
}
