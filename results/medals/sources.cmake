target_sources(results PRIVATE
  medals/counting.h medals/counting.cpp
  medals/sheets.h medals/sheets.cpp
  medals/windows.h medals/windows.cpp
  medals/register.h medals/register.cpp
)
