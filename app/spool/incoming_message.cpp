/*
 * Writes the icon number and then the message's lines into a temporary file, which spoolAs later
 * commits under its final name. The object holds the open writer between the two steps, so it must
 * live until the message's number is known.
 */
#include "app/spool/incoming_message.h"

#include "app/spool/spool_files.h"

IncomingMessage::IncomingMessage(const std::string& folder, std::int32_t iconNumber)
    : file_(std::make_unique<platform::TextFileWriter>(folder + "/incoming",
                                                       platform::TextFileWriter::Mode::ReplaceAtomically,
                                                       TemporaryFolderOf(folder))) {
    // Written before any text, so the number comes first in the message file.
    file_->writeInteger(iconNumber);
}

IncomingMessage IncomingMessage::FromStandardInput(const std::string& folder, std::int32_t iconNumber) {
    IncomingMessage message(folder, iconNumber);
    platform::CopyStandardInputLines(*message.file_, platform::LineEnds::CrOrLf);
    return message;
}

IncomingMessage IncomingMessage::FromFile(const std::string& path, const std::string& folder,
                                          std::int32_t iconNumber) {
    IncomingMessage message(folder, iconNumber);
    platform::CopyTextLines(path, *message.file_, platform::LineEnds::Cr);
    return message;
}

// Replaces the "/incoming" name given at construction.
void IncomingMessage::spoolAs(const std::string& target) {
    file_->commitAs(target);
}
