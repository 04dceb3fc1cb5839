#pragma once

// Spreadsheet and text-document layer.
namespace office {}
