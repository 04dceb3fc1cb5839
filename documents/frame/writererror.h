#pragma once

#include <QString>
#include <stdexcept>

namespace documents {

// A failing step of a document writer: the error number and description
// its error report shows ("Ошибка " N "." D ...).
class WriterError : public std::runtime_error {
 public:
  WriterError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number(number), description(description) {}
  int number;
  QString description;
};

// Run-time error 9 of the writers: a part of a text that is not there.
inline constexpr int kErrSubscript = 9;
inline constexpr const char* kErrSubscriptText = "Индекс выходит за пределы допустимого диапазона";

// Run-time error 94 of the writers: a field the document cannot do without
// holds no value.
inline constexpr int kErrNull = 94;
inline constexpr const char* kErrNullText = "Недопустимое использование Null";

}  // namespace documents
