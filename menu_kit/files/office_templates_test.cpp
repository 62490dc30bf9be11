// SPDX-License-Identifier: MIT
#include "menu_kit/files/office_templates.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "menu_kit/files/crc32.h"
#include "menu_kit/files/testing/zip_reading.h"

namespace FinderMenuKit::OfficeTemplates {
namespace {

// One archive entry as it should be read back. Each offset follows from the entry before it: 30
// header bytes plus name length plus data size. The first Word part has a 19-byte name and 430
// bytes of data, so the second starts at 30 + 19 + 430 = 479.
struct ExpectedPart {
    std::string name;
    std::uint32_t localHeaderOffset;
    std::size_t size;
    std::uint32_t crc;
};

// The sizes can be checked by hand. The Word directory takes 46 bytes for each of 3 entries plus
// 47 name bytes, which is 185, and the file is 1205 + 185 + 22 for the end record, which is 1412.
struct ExpectedDocument {
    std::string extension;
    std::size_t size;
    std::uint32_t centralDirectoryOffset;
    std::uint32_t centralDirectorySize;
    std::vector<ExpectedPart> parts;
};

// These numbers pin the output byte for byte. Changing the XML text of one part alters its
// checksum, and a change of length also moves the offsets of the parts after it, the directory
// offset and the total size.
const std::vector<ExpectedDocument>& expectedDocuments() {
    static const std::vector<ExpectedDocument> documents = {
        {"docx",
         1412,
         1205,
         185,
         {
             {"[Content_Types].xml", 0, 430, 0xB01A4FC9},
             {"_rels/.rels", 479, 298, 0x714481B9},
             {"word/document.xml", 818, 340, 0x861CD5C4},
         }},
        {"xlsx",
         2184,
         1837,
         325,
         {
             {"[Content_Types].xml", 0, 558, 0x7D1D2FC5},
             {"_rels/.rels", 607, 296, 0x82C75906},
             {"xl/workbook.xml", 944, 284, 0xC4FE4077},
             {"xl/_rels/workbook.xml.rels", 1273, 297, 0x7C3C6F9A},
             {"xl/worksheets/sheet1.xml", 1626, 157, 0xA2E89A07},
         }},
    };
    return documents;
}

// Run alone or first, this is the first use: ThreadSanitizer then checks the one-time build.
TEST(OfficeTemplates, ConcurrentCallsGiveTheSameBytes) {
    // The vector has its full size before the threads start, so each thread writes its own element
    // and nothing reallocates.
    std::vector<std::optional<std::vector<std::uint8_t>>> results(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Even indexes ask
        // for Word and odd ones for Excel, so four threads compete for each build.
        threads.emplace_back([&results, i] { results[i] = document(i % 2 ? "xlsx" : "docx"); });
    }
    // Joining comes before the results are read, as the comparison would otherwise race with the
    // writes.
    for (auto& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i], document(i % 2 ? "xlsx" : "docx"));
    }
}

TEST(OfficeTemplates, DocumentsHaveTheExactLayout) {
    // The closing "<" is part of the prefix, so the root element must follow the line break
    // directly.
    constexpr std::string_view declaration =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<";
    for (const auto& expected : expectedDocuments()) {
        SCOPED_TRACE(expected.extension);
        const auto zip = document(expected.extension);
        ASSERT_TRUE(zip);
        EXPECT_EQ(zip->size(), expected.size);
        Testing::ZipListing listing;
        ASSERT_NO_THROW(listing = Testing::readZip(*zip));
        EXPECT_EQ(listing.centralDirectoryOffset, expected.centralDirectoryOffset);
        EXPECT_EQ(listing.centralDirectorySize, expected.centralDirectorySize);
        // A mismatch has to end the test here, since the loop indexes the expected parts by the
        // position of the item.
        ASSERT_EQ(listing.items.size(), expected.parts.size());
        for (std::size_t i = 0; i < listing.items.size(); ++i) {
            const auto& item = listing.items[i];
            const auto& part = expected.parts[i];
            SCOPED_TRACE(part.name);
            EXPECT_EQ(item.name, part.name);
            EXPECT_EQ(item.localHeaderOffset, part.localHeaderOffset);
            EXPECT_EQ(item.data.size(), part.size);
            EXPECT_EQ(item.crc, part.crc);
            // The stored checksum field was compared above; this one is computed afresh from the
            // extracted data.
            EXPECT_EQ(CRC32::checksum(item.data), part.crc);
            EXPECT_EQ(item.method, 0);
            EXPECT_EQ(item.dosTime, 0);
            // 0x21 packs day 1 in the low five bits and month 1 above them (32 + 1), with year 0
            // standing for 1980.
            EXPECT_EQ(item.dosDate, 0x21);
            const std::string text(item.data.begin(), item.data.end());
            EXPECT_TRUE(text.starts_with(declaration));
            // Searching from behind the declaration shows that the XML body is a single line.
            EXPECT_EQ(text.find('\n', declaration.size()), std::string::npos);
        }
    }
}

TEST(OfficeTemplates, ChoosesByExtensionIgnoringLetterCase) {
    const auto word = document("docx");
    const auto excel = document("xlsx");
    // Both results must hold a value before they are dereferenced below.
    ASSERT_TRUE(word && excel);
    EXPECT_NE(*word, *excel);
    for (const char* extension : {"DOCX", "Docx", "dOcX"}) {
        EXPECT_EQ(document(extension), word) << extension;
    }
    for (const char* extension : {"XLSX", "Xlsx"}) {
        EXPECT_EQ(document(extension), excel) << extension;
    }
    for (const char* extension :
         {".docx", "doc", "xls", "pptx", "txt", "", "docx ", "docx.", "xlsx\n", "docxx"}) {
        EXPECT_EQ(document(extension), std::nullopt) << '"' << extension << '"';
    }
}

}  // namespace
}  // namespace FinderMenuKit::OfficeTemplates
