#pragma once

// The participant card's button "Загрузить состав команды из файла": the
// team member import of the builder, writing into the card's member rows.
namespace participants {

class frmGirl;

// Connects the card's Command2(0) to loadMembersFromFile().
void connectMemberImport(frmGirl& card);
// Opens the member import; the loaded members replace the card's rows up to
// the limit of the selected group's kind (later rows keep what they hold).
void loadMembersFromFile(frmGirl& card);

}  // namespace participants
