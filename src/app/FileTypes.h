#pragma once

#include "platform/ui/FileType.h"

/// The kinds of item that the program's drop targets and choosers take.
namespace FileTypes {

inline const FileType SpecialFolder = {"Folders", FileType::Folder};
inline const FileType SpecialAny = {"Files and folders", FileType::AnyItem};
inline const FileType TextNameListType = {
    "Name List Files", FileType::File, {".text", ".txt", ".rtf", ".rtx", ".csv", ".tsv"}};

} // namespace FileTypes
