#pragma once

#include <QString>

// Texts of an artistic group's age class, as the start lists, the entry
// list and the artistic documents print them.
namespace documents {

// The age class name without its bracketed age range and the blank before
// it: "Юниоры (14-15 лет)" gives "Юниоры". A name without "(" stays whole;
// one with nothing before its "(" gives the empty text.
QString cutAgeName(const QString& ageName);

// The birth years of a group: "2010 г.", or "2009-2010 г." when the first
// and last year differ.
QString ageYearsText(const QString& ageFrom, const QString& ageTo);

}  // namespace documents
