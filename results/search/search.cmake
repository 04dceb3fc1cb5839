target_sources(results PRIVATE
  search/foundlist.h search/foundlist.cpp
  search/findquery.h search/findquery.cpp
  search/findexport.h search/findexport.cpp
  search/frmfind.h search/frmfind.cpp
  search/register.h search/register.cpp
)
