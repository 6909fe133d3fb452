# Which part of the program may include the headers of which family of panes
# and trade windows (docs/architecture.md, "Who may call whom"). Run as a
# script, it reads every source of the program's folders and fails on an
# #include of panes/<family>/ or trade/<family>/ that the table does not allow;
# the test layout_families runs it.
#
# Each entry: "<caller>=<callee> <callee> ..."; a caller is a family
# (panes/tick) or a top folder (app); a callee ending in /* is every family of
# that folder. A family may always include its own headers.
set(SORVIK_LAYOUT_RULE
  # every family of panes uses what the families share
  "panes/*=panes/shared"
  # the option pane's quote panes are tick-pane children; its grid is the quote-table model
  "panes/option=panes/tick panes/quotelist"
  # the sector pane's index lists are symbol-pool grids of the tick pane over the quote-table model
  "panes/sector=panes/tick panes/quotelist"
  # orders from the tick pane's quote cells go through the trade dock; its
  # related-symbol grids keep their rows in the quote-table model
  "panes/tick=trade/orderentry panes/quotelist"
  # the quote list's rows and the multi-chart's titles offer buy and sell of
  # their symbol through the trade dock's context order
  "panes/quotelist=trade/orderentry"
  "panes/multichart=trade/orderentry"
  # the K-line title's symbol menu drops the trade dock's context orders of an
  # earlier menu before it opens, as the tick pane's does
  "panes/kchart=trade/orderentry"
  # connection is the base of the trade families; orderentry is the trade page
  "trade/*=trade/connection trade/orderentry"
  # the trade page hosts the views of every family
  "trade/orderentry=trade/reports trade/quick trade/strategy"
  # the fill-report pane's scrolling strip is a ticker of the panes' shared marquee
  "trade/fillbar=panes/shared"
  # the quick-trade window shows its working orders through the report controllers
  "trade/quick=trade/reports"
  # the quick report's tab window is a mini-trade content window, and its page
  # pane (mode 15) hosts the mini trade's order tabs for its mini-trade kind
  "trade/reports=trade/mini"
  # the strategy view sends its legs through the order basket
  "trade/strategy=trade/quick"
  # the account-query views show tick panes under their reports; the margin and
  # inventory windows draw their account band with the quote list's summary block
  "trade/acct=panes/shared panes/tick panes/quotelist"
  # the mini trade's quote window shows tick-pane children outside a tick pane,
  # its list windows the quote list's pane, its report tabs the quick reports
  "trade/mini=panes/shared panes/tick panes/quotelist trade/reports"
  # the pane factory by mode and the page wizard make every pane, the quick report pane and
  # the fill-report pane
  "pages=panes/* trade/reports trade/fillbar"
  # the frame
  "app=panes/* trade/*"
  # the quote cells' column formatter runs on the quote-table model
  "common=panes/quotelist")

function(_sorvik_layout_allowed caller callee out)
  string(REGEX REPLACE "/.*" "" caller_top "${caller}")
  string(REGEX REPLACE "/.*" "" callee_top "${callee}")
  foreach(entry ${SORVIK_LAYOUT_RULE})
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${entry}")
    set(who "${CMAKE_MATCH_1}")
    string(REPLACE " " ";" whom "${CMAKE_MATCH_2}")
    if(NOT (who STREQUAL caller OR who STREQUAL "${caller_top}/*"))
      continue()
    endif()
    foreach(w ${whom})
      if(w STREQUAL callee OR w STREQUAL "${callee_top}/*")
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND SOURCE_ROOT)
  set(faults "")
  foreach(top app common pages info chart panes trade)
    file(GLOB_RECURSE files RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/${top}/*.h ${SOURCE_ROOT}/${top}/*.cpp)
    foreach(f ${files})
      if(f MATCHES "^(panes|trade)/([^/]+)/")
        set(caller "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
      else()
        set(caller "${top}")
      endif()
      file(STRINGS ${SOURCE_ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(panes|trade)/[^/\"]+/")
      foreach(line ${lines})
        string(REGEX MATCH "\"((panes|trade)/[^/\"]+)/" _ "${line}")
        set(callee "${CMAKE_MATCH_1}")
        if(callee STREQUAL caller)
          continue()
        endif()
        _sorvik_layout_allowed(${caller} ${callee} ok)
        if(NOT ok)
          string(STRIP "${line}" line)
          list(APPEND faults "${f}: ${line} (${caller} may not call ${callee})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Calls across families that cmake/LayoutRule.cmake does not allow:\n${text}")
  endif()
  message(STATUS "Every call across families is allowed.")
endif()
