// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Empty Word and Excel documents (Office Open XML, Transitional) written as stored ZIP archives,
// without any document library.
namespace FinderMenuKit::OfficeTemplates {

// The complete file contents for a file extension without its leading dot, letter case ignored:
// "docx" gives a Word document with one empty paragraph on a US Letter page, "xlsx" a workbook
// with one empty sheet "Sheet1". Any other extension gives nothing. Equal extensions give
// byte-identical documents. Safe to call from several threads at once.
std::optional<std::vector<std::uint8_t>> document(std::string_view fileExtension);

}  // namespace FinderMenuKit::OfficeTemplates
