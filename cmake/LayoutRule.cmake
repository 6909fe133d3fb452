# The order of the tree's libraries, and the check that every #include keeps to
# it (docs/architecture.md, "Layers").
#
# A family is a library's folder: the sub-folders of app/, chart/, panes/,
# trade/, platform/ and sim/ are families (panes/tick, platform/win32), every
# other top folder is one (common, pages, tradesvc). A header belongs to the
# family whose include/ folder holds it, and is named by its path below that
# folder ("panes/tick/tickpanewnd.h").
#
# SORVIK_LAYER_ORDER lists the families from the bottom up, one level a line.
# A family includes only its own headers and those of the levels below its
# own; families that share a level include none of each other's. So no include
# cycle can span two families.
#
# Run as a script (the test layout_families), it reads every source and header
# under SOURCE_ROOT outside tests/ and bench/ and fails on:
#  - an #include of a header of a family on the same level or above;
#  - a family the order does not list;
#  - a cycle of includes between families (named with the families in it);
#  - a folder of the program's code (SORVIK_LAYER_PROGRAM) that holds more than
#    SORVIK_LAYER_MAX_FILES sources and headers side by side (MAX_FILES, when
#    given, in its place).
set(SORVIK_LAYER_ORDER
  # ---- the platform layer: stands on nothing above it (no include of sim/,
  # tradesvc/, common/, resources/ or the program, nothing of them linked);
  # each family on the lowest level its includes allow
  "platform/market"
  "platform/win32"
  "platform/crypt platform/gzip platform/inet platform/json platform/msxml platform/qvhook platform/qvpvhlink platform/qvsavebmp platform/qvstock platform/ridaravir platform/sqlite platform/tsapi"
  "platform/kit platform/package platform/quote platform/qvlog platform/qvrcfile platform/qvtitle"
  "platform/dizi platform/qvcert platform/qvcommon platform/qvexcelap platform/qvnotice platform/qvs platform/web"
  "platform/qvminiapp platform/qvquery platform/qvsymbol platform/qvtrademsg platform/qvtradeproxy platform/zirevu"
  "platform/qvalert platform/qvcertui platform/qvsymbolui platform/qvtrade"
  # the report grid's rows are built from the trade library's order records
  "platform/qvreport"
  "platform/qvtradeview"
  # ---- built on the platform: resources, the trading-service library, the
  # simulated servers, the developers' tools
  "resources"
  "tradesvc"
  "sim/httpd sim/exchange sim/session"
  "sim/broker sim/web"
  "sim/notice"
  "sim/query"
  "tools"
  # ---- the program
  # what every part of the program stands on: painting helpers, symbol entry,
  # the stock manager, the folders and window functions, and the interfaces
  # through which the parts reach the application, its frames and managers
  "common"
  # page and pane records, the settings model, the page view and pane
  # framework, mode sheets, the page wizard and the pane factory by mode
  "pages"
  # news and information views, web data and local stores
  "info"
  "chart/engine"
  "chart/indicators"
  "chart/settings"
  "chart/tools"
  "chart/windows"
  "panes/shared"
  "panes/quotelist"
  "panes/tick"
  "panes/option panes/sector panes/timesales panes/signal panes/news panes/kchart panes/bidask panes/effect panes/indexbar panes/adv panes/user panes/multichart"
  # the trade connection: the manager, the service objects, the frames' trade
  # panes and the trade page's interface (ITradePage) every family reaches
  "trade/connection"
  # the trade views' base classes the families derive from and the trade page
  # hosts
  "trade/views"
  # the mini trade: its order dialogs and quote tabs (the quick reports in
  # its tabs are registered by trade/reports)
  "trade/mini"
  # the reports: the quick report's tab is a mini-trade content window and
  # its page pane hosts the mini trade's order tabs
  "trade/reports"
  # quick trade and the order basket, over the reports (its working orders)
  "trade/quick"
  "trade/strategy trade/acct trade/fillbar trade/sidepane"
  # the trade page (CDatView): it hosts the views of every family
  "trade/orderentry"
  # ---- the application layer: each folder reaches the ones above it only
  # through the interfaces of common/ (IAppServices, IFrameMgrServices, the
  # frames' interfaces) and of pages/ (the page document and child frame)
  # the service managers and their registry
  "app/managers"
  # the login window; the page documents, their template and child frames
  "app/login app/doc"
  "app/mainframe"
  # the frame manager keeps the main frames
  "app/framemgr"
  "app/simmarket"
  # the application object starts everything
  "app/startup"
  "app/main")

cmake_policy(SET CMP0057 NEW)
# Top folders whose sub-folders are families.
set(SORVIK_LAYER_FAMILY_TOPS app chart panes trade platform sim)
# The program's code, whose folders hold at most SORVIK_LAYER_MAX_FILES files.
set(SORVIK_LAYER_PROGRAM app common pages info chart panes trade)
set(SORVIK_LAYER_MAX_FILES 40)

# The family of a file or folder path relative to the source root.
function(_sorvik_layer_family path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  if(top IN_LIST SORVIK_LAYER_FAMILY_TOPS AND path MATCHES "^[^/]+/([^/]+)/")
    set(${out} "${top}/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "${top}" PARENT_SCOPE)
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND SOURCE_ROOT)
  cmake_policy(VERSION 3.25)
  if(DEFINED MAX_FILES)
    set(SORVIK_LAYER_MAX_FILES ${MAX_FILES})
  endif()
  set(faults "")

  # Levels of the order: LEVEL_<family> = its line's number.
  set(level 0)
  set(known "")
  foreach(line ${SORVIK_LAYER_ORDER})
    string(REPLACE " " ";" fams "${line}")
    foreach(f ${fams})
      if(DEFINED LEVEL_${f})
        list(APPEND faults "cmake/LayoutRule.cmake: ${f} is listed twice in the order")
      endif()
      set(LEVEL_${f} ${level})
      list(APPEND known ${f})
    endforeach()
    math(EXPR level "${level} + 1")
  endforeach()

  # Every source and header of the tree outside tests/ and bench/.
  file(GLOB tops RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)
  set(files "")
  foreach(top ${tops})
    if(NOT IS_DIRECTORY ${SOURCE_ROOT}/${top} OR top MATCHES "^(tests|bench|build.*|cmake|docs|scripts|\\..*)$")
      continue()
    endif()
    file(GLOB_RECURSE found RELATIVE ${SOURCE_ROOT}
         ${SOURCE_ROOT}/${top}/*.h ${SOURCE_ROOT}/${top}/*.hpp ${SOURCE_ROOT}/${top}/*.cpp ${SOURCE_ROOT}/${top}/*.c)
    list(APPEND files ${found})
  endforeach()

  # Who owns each public header: HEADER_<name below include/> = family.
  foreach(f ${files})
    if(f MATCHES "/include/(.+)$")
      set(name "${CMAKE_MATCH_1}")
      _sorvik_layer_family(${f} fam)
      if(DEFINED "HEADER_${name}" AND NOT "${HEADER_${name}}" STREQUAL fam)
        list(APPEND faults "${f}: the header name ${name} is also a header of ${HEADER_${name}}")
      endif()
      set("HEADER_${name}" ${fam})
    endif()
  endforeach()

  set(families "")
  foreach(f ${files})
    _sorvik_layer_family(${f} caller)
    if(NOT caller IN_LIST families)
      list(APPEND families ${caller})
      set(EDGES_${caller} "")
      if(NOT DEFINED LEVEL_${caller})
        list(APPEND faults "${f}: the family ${caller} is not in the order of cmake/LayoutRule.cmake")
        set(LEVEL_${caller} -1)
      endif()
    endif()
    file(STRINGS ${SOURCE_ROOT}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+/[^>\"]+[>\"]")
    foreach(line ${lines})
      string(REGEX MATCH "[<\"]([^>\"]+)[>\"]" _ "${line}")
      set(name "${CMAKE_MATCH_1}")
      if(NOT DEFINED "HEADER_${name}")
        continue()
      endif()
      set(callee "${HEADER_${name}}")
      if(callee STREQUAL caller)
        continue()
      endif()
      if(NOT callee IN_LIST EDGES_${caller})
        list(APPEND EDGES_${caller} ${callee})
      endif()
      if(LEVEL_${caller} LESS 0 OR NOT DEFINED LEVEL_${callee})
        continue()
      endif()
      if(NOT LEVEL_${callee} LESS LEVEL_${caller})
        if(LEVEL_${callee} EQUAL LEVEL_${caller})
          set(why "${callee} is on the same level as ${caller}")
        else()
          set(why "${callee} stands above ${caller}")
        endif()
        list(APPEND faults "${f}: #include \"${name}\" (${why})")
      endif()
    endforeach()
  endforeach()

  # Cycles between families: take away, again and again, the families that
  # include no family still left; what remains lies on a cycle.
  set(left ${families})
  while(TRUE)
    set(removed FALSE)
    foreach(f ${left})
      set(open FALSE)
      foreach(e ${EDGES_${f}})
        if(e IN_LIST left)
          set(open TRUE)
          break()
        endif()
      endforeach()
      if(NOT open)
        list(REMOVE_ITEM left ${f})
        set(removed TRUE)
      endif()
    endforeach()
    if(NOT removed)
      break()
    endif()
  endwhile()
  if(left)
    list(SORT left)
    foreach(f ${left})
      set(into "")
      foreach(e ${EDGES_${f}})
        if(e IN_LIST left)
          list(APPEND into ${e})
        endif()
      endforeach()
      list(JOIN into ", " into)
      list(APPEND faults "include cycle: ${f} includes ${into}")
    endforeach()
  endif()

  # Each library links only libraries of its own family or of a level below
  # its own (docs/link-table.md, which the test docs_link_table keeps equal to
  # the build files).
  if(EXISTS ${SOURCE_ROOT}/docs/link-table.md)
    file(STRINGS ${SOURCE_ROOT}/docs/link-table.md rows REGEX "^\\| [^ ]+ \\| [^ ]+ \\|")
    set(libraries "")
    foreach(row ${rows})
      string(REGEX MATCH "^\\| ([^ ]+) \\| ([^ ]+) \\| [^|]* \\|(.*)\\|$" _ "${row}")
      set(lib "${CMAKE_MATCH_1}")
      if(lib STREQUAL "library")
        continue()
      endif()
      _sorvik_layer_family("${CMAKE_MATCH_2}/" fam)
      set(LIBFAMILY_${lib} ${fam})
      string(REGEX REPLACE "[ ,]+" ";" LIBLINKS_${lib} "${CMAKE_MATCH_3}")
      list(APPEND libraries ${lib})
    endforeach()
    foreach(lib ${libraries})
      set(caller ${LIBFAMILY_${lib}})
      if(NOT DEFINED LEVEL_${caller})
        list(APPEND faults "docs/link-table.md: ${lib} is in ${caller}, a family the order does not list")
        continue()
      endif()
      foreach(l ${LIBLINKS_${lib}})
        if(NOT DEFINED LIBFAMILY_${l})
          continue()
        endif()
        set(callee ${LIBFAMILY_${l}})
        if(callee STREQUAL caller OR NOT DEFINED LEVEL_${callee})
          continue()
        endif()
        if(NOT LEVEL_${callee} LESS LEVEL_${caller})
          list(APPEND faults "docs/link-table.md: ${lib} links ${l} (${callee} does not stand below ${caller})")
        endif()
      endforeach()
    endforeach()
  endif()

  # Folders of the program's code hold few enough files to read.
  set(counted "")
  foreach(f ${files})
    string(REGEX MATCH "^[^/]+" top "${f}")
    if(NOT top IN_LIST SORVIK_LAYER_PROGRAM)
      continue()
    endif()
    get_filename_component(dir ${f} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${dir}" key)
    if(NOT DEFINED COUNT_${key})
      set(COUNT_${key} 0)
      list(APPEND counted ${dir})
    endif()
    math(EXPR COUNT_${key} "${COUNT_${key}} + 1")
  endforeach()
  foreach(dir ${counted})
    string(MAKE_C_IDENTIFIER "${dir}" key)
    if(COUNT_${key} GREATER SORVIK_LAYER_MAX_FILES)
      list(APPEND faults "${dir}: ${COUNT_${key}} sources and headers side by side (at most ${SORVIK_LAYER_MAX_FILES})")
    endif()
  endforeach()

  if(faults)
    list(LENGTH faults n)
    list(JOIN faults "\n" text)
    message("${text}")
    message(FATAL_ERROR "Faults against the order of the libraries (cmake/LayoutRule.cmake): ${n}")
  endif()
  list(LENGTH files n)
  message(STATUS "${n} files keep to the order of the libraries.")
endif()
