#pragma once
// The base (window-less) Windows and MFC surface in one include: types,
// strings, encodings, errors, files and folders, file handles and MFC file
// classes, time, threads and synchronisation, collections, profile files, the
// registry, processes and machine information.
#include "win32/afxcoll.h"
#include "win32/cfile.h"
#include "win32/cobject.h"
#include "win32/cstring.h"
#include "win32/encoding.h"
#include "win32/fileapi.h"
#include "win32/files.h"
#include "win32/process.h"
#include "win32/profile.h"
#include "win32/registry.h"
#include "win32/sync.h"
#include "win32/sysinfo.h"
#include "win32/timeutil.h"
#include "win32/types.h"
#include "win32/winbase.h"
#include "win32/winerror.h"
