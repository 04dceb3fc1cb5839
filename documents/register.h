#pragma once

namespace core {
class Commands;
}

// The document commands of the main window: what each takes from the
// tree's selection, the participant list and the main state, and the
// writer it hands the job to. The index of documents, commands, functions
// and files is at the top of register.cpp.
namespace documents {

// Registers every document command.
void registerCommands(core::Commands& commands);

// The summary protocol commands on the tree's selected node: the group of
// a flow becomes the selected node (with its node click), any other node
// that is no group gets the command's warning.
void SvodProt();
void AER_SvodProt();
void OFP_SvodProt();
void EST_SvodProt();
void KAT_SvodProt();
// The artistic writer on the selected group: its kind dialog, the save
// dialog, the protocol.
void ART_SvodProt();

// The presentation of the participant list's selected entry; nothing
// without one.
void mnuPredst1_Click();

}  // namespace documents
