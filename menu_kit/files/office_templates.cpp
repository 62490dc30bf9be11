// SPDX-License-Identifier: MIT
#include "menu_kit/files/office_templates.h"

#include <string>

#include "menu_kit/files/stored_zip.h"

namespace FinderMenuKit::OfficeTemplates {
namespace {

// The XML declaration must be the very first bytes of a part, so `part` puts it in front and the
// pieces passed in start at the root element.
constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

constexpr std::string_view kContentTypesNamespace =
    "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr std::string_view kPackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kWordprocessingNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kSpreadsheetNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// This namespace is bound to the prefix `r` in the workbook, where `r:id` names a relationship.
// The two constants after it are relationship types, used as `Type` values and not as namespaces.
constexpr std::string_view kOfficeRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kOfficeDocumentRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kWorksheetRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

// Joins the pieces without separators or escaping, so the callers supply finished XML, including
// the quotes around each inserted namespace. The entry owns copies of the name and text, and no
// view outlives the call.
StoredZIP::Entry part(std::string_view name, std::initializer_list<std::string_view> pieces) {
    std::string text(kDeclaration);
    for (const std::string_view piece : pieces) {
        text += piece;
    }
    return {std::string(name), std::vector<std::uint8_t>(text.begin(), text.end())};
}

// A reader starts at `_rels/.rels`, whose one relationship points to `word/document.xml`. The
// content types give that part its own type through the Override, while the relationships part
// gets its type from the `rels` extension. Renaming the document part therefore means changing its
// entry name, the Override and the Target together. Page measures are twentieths of a point, 1440
// to the inch: 12240 by 15840 is 8.5 by 11 inches, with margins of one inch.
std::vector<std::uint8_t> buildWordDocument() {
    const std::vector<StoredZIP::Entry> entries = {
        part("[Content_Types].xml",
             {"<Types xmlns=\"", kContentTypesNamespace,
              "\"><Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/document.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"}),
        part("_rels/.rels", {"<Relationships xmlns=\"", kPackageRelationshipsNamespace,
                             "\"><Relationship Id=\"rId1\" Type=\"", kOfficeDocumentRelationship,
                             "\" Target=\"word/document.xml\"/></Relationships>"}),
        part("word/document.xml",
             {"<w:document xmlns:w=\"", kWordprocessingNamespace,
              "\"><w:body><w:p/><w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
              "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
              "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr></w:body>"
              "</w:document>"}),
    };
    return StoredZIP::archive(entries);
}

// The path to the sheet has two steps: `_rels/.rels` leads to `xl/workbook.xml`, and the sheet's
// `r:id` is then looked up in `xl/_rels/workbook.xml.rels`. Both relationship files use "rId1"
// without a clash, because an id counts only within its own file. A target is relative to the
// folder of the part that owns the relationships, so "worksheets/sheet1.xml" means
// `xl/worksheets/sheet1.xml`.
std::vector<std::uint8_t> buildExcelWorkbook() {
    const std::vector<StoredZIP::Entry> entries = {
        part("[Content_Types].xml",
             {"<Types xmlns=\"", kContentTypesNamespace,
              "\"><Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"}),
        part("_rels/.rels", {"<Relationships xmlns=\"", kPackageRelationshipsNamespace,
                             "\"><Relationship Id=\"rId1\" Type=\"", kOfficeDocumentRelationship,
                             "\" Target=\"xl/workbook.xml\"/></Relationships>"}),
        part("xl/workbook.xml",
             {"<workbook xmlns=\"", kSpreadsheetNamespace, "\" xmlns:r=\"",
              kOfficeRelationshipsNamespace,
              // One text over two lines.
              // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
              "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
              "</workbook>"}),
        part("xl/_rels/workbook.xml.rels",
             {"<Relationships xmlns=\"", kPackageRelationshipsNamespace,
              "\"><Relationship Id=\"rId1\" Type=\"", kWorksheetRelationship,
              "\" Target=\"worksheets/sheet1.xml\"/></Relationships>"}),
        part("xl/worksheets/sheet1.xml",
             {"<worksheet xmlns=\"", kSpreadsheetNamespace, "\"><sheetData/></worksheet>"}),
    };
    return StoredZIP::archive(entries);
}

// Only ASCII letters can lower-case to the letters of "docx" and "xlsx", so ASCII folding
// decides exactly what full Unicode lower-casing would.
std::string asciiLowercased(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        // Bytes outside A to Z, including those of multi-byte characters, pass through unchanged.
        // The shift keeps the distance from the first letter: 'D' is 68, and 68 - 65 + 97 gives
        // 100, which is 'd'.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> document(std::string_view fileExtension) {
    const std::string extension = asciiLowercased(fileExtension);
    // The whole string has to match, so a leading dot or trailing space leads to the empty result.
    if (extension == "docx") {
        // The static is built on the first call that gets here, and the language makes concurrent
        // first callers wait for that one build. The return copies the bytes, so a caller can
        // change its result without touching the shared document.
        static const std::vector<std::uint8_t> word = buildWordDocument();
        return word;
    }
    if (extension == "xlsx") {
        // With its own static in its own branch, the workbook is built only when one is asked for.
        static const std::vector<std::uint8_t> excel = buildExcelWorkbook();
        return excel;
    }
    return std::nullopt;
}

}  // namespace FinderMenuKit::OfficeTemplates
