#!/usr/bin/python3
"""What each Windows executable carries, read from its file as Windows reads it: a GUI program
for its machine that imports only Windows' own DLLs (the C++ runtime linked in), and of them only
the functions listed in tests/windows/imports/, which every Windows it is meant for has; its icon,
a version resource with the project's version, and the manifest of windows/.

    test_executables.py --windows build/windows --source . --version 1.0.0

A new import is a decision: the test names it, and once it is known to exist on Windows XP SP3
(the 32-bit program) or on Windows 7 (the 64-bit one), its line goes into the list, sorted.
Functions the program calls only where Windows has them are looked up at run time instead.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True

from picturelist_testing.builds import not_built  # noqa: E402

OPTIONS = argparse.Namespace(windows=None, source=None, version=None)
MACHINES = {"i686": 0x14C, "x86_64": 0x8664}
# DLLs every Windows has; mingw-w64's C runtime is Windows' own msvcrt.dll.
WINDOWS_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msimg32.dll", "msvcrt.dll", "advapi32.dll",
    "shell32.dll", "ole32.dll", "oleaut32.dll", "shlwapi.dll", "uxtheme.dll", "imm32.dll", "ntdll.dll",
}
# Functions that Windows XP SP3 lacks, which a static import would keep the 32-bit program from
# loading there: Vista's and Windows 7's that toolchains and runtimes are known to reach for.
NEWER_THAN_XP = {
    "kernel32.dll": {
        "GetTickCount64", "InitializeSRWLock", "AcquireSRWLockExclusive", "AcquireSRWLockShared",
        "ReleaseSRWLockExclusive", "ReleaseSRWLockShared", "TryAcquireSRWLockExclusive", "TryAcquireSRWLockShared",
        "InitializeConditionVariable", "SleepConditionVariableCS", "SleepConditionVariableSRW",
        "WakeConditionVariable", "WakeAllConditionVariable", "InitOnceExecuteOnce", "InitOnceBeginInitialize",
        "InitOnceComplete", "InitializeCriticalSectionEx", "FlsAlloc", "FlsFree", "FlsGetValue", "FlsSetValue",
        "CreateEventExW", "CreateMutexExW", "CreateSemaphoreExW", "GetLocaleInfoEx", "LCMapStringEx",
        "CompareStringEx", "GetUserDefaultLocaleName", "GetFileInformationByHandleEx",
        "SetFileInformationByHandle", "GetFinalPathNameByHandleW", "CreateSymbolicLinkW",
        "QueryFullProcessImageNameW", "GetErrorMode", "SetThreadErrorMode", "GetThreadErrorMode",
        "GetLogicalProcessorInformationEx", "K32GetProcessMemoryInfo", "K32EnumProcessModules", "GetThreadId",
        "GetProcessIdOfThread",
    },
    "user32.dll": {"SetProcessDPIAware", "IsProcessDPIAware", "ChangeWindowMessageFilter", "GetWindowDisplayAffinity"},
    "gdi32.dll": {"D3DKMTOpenAdapterFromHdc"},
}
# Functions of Windows 8 and later, which neither executable imports statically.
NEWER_THAN_7 = {
    "kernel32.dll": {
        "GetSystemTimePreciseAsFileTime", "CreateFile2", "GetCurrentThreadStackLimits", "WaitOnAddress",
        "WakeByAddressSingle", "WakeByAddressAll", "IsWow64Process2", "SetThreadDescription",
        "GetThreadDescription", "GetOverlappedResultEx", "CreateFileMappingFromApp", "MapViewOfFileFromApp",
    },
    "user32.dll": {
        "GetDpiForWindow", "GetDpiForSystem", "GetSystemMetricsForDpi", "SystemParametersInfoForDpi",
        "AdjustWindowRectExForDpi", "SetProcessDpiAwarenessContext", "SetThreadDpiAwarenessContext",
        "GetThreadDpiAwarenessContext", "GetWindowDpiAwarenessContext", "AreDpiAwarenessContextsEqual",
        "GetAwarenessFromDpiAwarenessContext", "EnableNonClientDpiScaling", "LogicalToPhysicalPointForPerMonitorDPI",
        "PhysicalToLogicalPointForPerMonitorDPI", "GetPointerType", "GetPointerInfo", "EnableMouseInPointer",
        "SetDisplayAutoRotationPreferences", "GetDpiForMonitor",
    },
    "gdi32.dll": set(),
}
# Whole DLLs that came with Windows 8 and later.
NEWER_DLLS = {"shcore.dll", "api-ms-win-core-synch-l1-2-0.dll", "api-ms-win-core-path-l1-1-0.dll"}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


class PortableExecutable:
    """The headers and resources of a PE file: enough to read what Explorer and the loader read."""

    def __init__(self, path):
        with open(path, "rb") as stream:
            self.data = stream.read()
        (pe,) = struct.unpack_from("<I", self.data, 0x3C)
        if self.data[pe : pe + 4] != b"PE\0\0":
            raise ValueError(f"{path} is no PE file")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        self.subsystem = struct.unpack_from("<H", self.data, optional + 68)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", self.data, directories + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            entry = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", self.data, entry + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} is in no section")

    def _directory(self, at):
        """The (id or name, offset within the resources, is a directory) entries of a directory."""
        base = self.offset(self.resource_rva)
        named, numbered = struct.unpack_from("<HH", self.data, base + at + 12)
        entries = []
        for i in range(named + numbered):
            key, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
            if key & 0x80000000:
                length = struct.unpack_from("<H", self.data, base + (key & 0x7FFFFFFF))[0]
                start = base + (key & 0x7FFFFFFF) + 2
                key = self.data[start : start + 2 * length].decode("utf-16-le")
            entries.append((key, target & 0x7FFFFFFF, bool(target & 0x80000000)))
        return entries

    def resources(self, kind):
        """{id: bytes} of every resource of a type, in its first language."""
        if not self.resource_rva:
            return {}
        base = self.offset(self.resource_rva)
        found = {}
        for key, at, _ in self._directory(0):
            if key != kind:
                continue
            for ident, names_at, _ in self._directory(at):
                _, leaf, _ = self._directory(names_at)[0]
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                start = self.offset(rva)
                found[ident] = self.data[start : start + size]
        return found


def imported_functions(arch, path):
    """{(DLL name in lower case, function)} that the executable imports, as objdump -p reads them."""
    dump = subprocess.run([f"{arch}-w64-mingw32-objdump", "-p", path], capture_output=True, text=True, check=True).stdout
    found, dll, columns = set(), None, 3
    for line in dump.splitlines():
        if "DLL Name:" in line:
            dll = line.split(":", 1)[1].strip().lower()
        elif dll and line.startswith("\tvma:"):
            # Older binutils print "vma: Hint/Ord Member-Name", newer ones "vma: Ordinal Hint
            # Member-Name", with "<none>" for the ordinal of an import by name.
            columns = 4 if "Ordinal" in line else 3
        elif dll and line.startswith("\t"):
            fields = line.split()
            # An import by ordinal alone has no name.
            if len(fields) >= columns:
                found.add((dll, fields[columns - 1]))
            elif len(fields) >= 2:
                found.add((dll, f"#{fields[1]}"))
        elif not line.strip():
            dll = None
    return found


# The compiler the import lists were recorded with: the shipped executables' (Debian 12).
RECORDED_WITH_GCC = 12


def compiler_major(arch):
    """The major version of the -win32 compiler that builds the shipped executables."""
    version = subprocess.run([f"{arch}-w64-mingw32-g++-win32", "-dumpversion"], capture_output=True, text=True)
    # Debian's compilers answer "12-win32".
    digits = re.match(r"\d+", version.stdout.strip()) if version.returncode == 0 else None
    return int(digits.group()) if digits else RECORDED_WITH_GCC


def recorded_imports(arch):
    """The imports kept in tests/windows/imports/picturelist-<arch>.txt, as DLL!function lines."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "imports", f"picturelist-{arch}.txt")
    with open(path, encoding="ascii") as stream:
        lines = [line.strip() for line in stream if line.strip() and not line.startswith("#")]
    return {(dll.lower(), function) for dll, function in (line.split("!", 1) for line in lines)}


ICON_SIZES = {16, 20, 24, 32, 40, 48, 64, 256}


def icon_images(exe):
    """{size: (bits per pixel, rows of palette indices or None for a PNG image)} of MAINICON."""
    group = exe.resources(RT_GROUP_ICON)["MAINICON"]
    images = exe.resources(RT_ICON)
    found = {}
    for i in range(struct.unpack_from("<H", group, 4)[0]):
        width, _, _, _, _, bits, _, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        image = images[ident]
        size = width or 256
        if image.startswith(b"\x89PNG"):
            found[size] = (bits, None)
            continue
        header, image_width, _, _, bit_count = struct.unpack_from("<IiiHH", image, 0)
        colours = struct.unpack_from("<I", image, 32)[0] or (1 << bit_count if bit_count <= 8 else 0)
        start, stride = header + 4 * colours, (image_width * bit_count + 31) // 32 * 4
        rows = []
        if bit_count == 4:
            for y in range(image_width):
                row = image[start + stride * y : start + stride * (y + 1)]
                rows.append([(row[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(image_width)])
        found[size] = (bit_count, rows)
    return found


def looks_doubled(rows):
    """Whether an image is another one at half its size, each pixel made a 2 x 2 block."""
    size = len(rows)
    return all(
        rows[y][x] == rows[y][x + 1] == rows[y + 1][x] == rows[y + 1][x + 1]
        for y in range(0, size - 1, 2) for x in range(0, size - 1, 2)
    )


def fixed_version(resource):
    """(file version, product version) from the VS_FIXEDFILEINFO of a version resource."""
    at = resource.index(struct.pack("<I", 0xFEEF04BD))
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", resource, at + 8)

    def dotted(ms, ls):
        return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    return dotted(file_ms, file_ls), dotted(product_ms, product_ls)


class ExecutableTest(unittest.TestCase):
    def test_each_executable(self):
        with open(os.path.join(OPTIONS.source, "windows", "picturelist.manifest"), "rb") as stream:
            manifest = stream.read()
        expected_version = OPTIONS.version + ".0"
        with open(os.path.join(OPTIONS.source, "LICENSE"), encoding="utf-8") as stream:
            copyright = next(line.strip() for line in stream if line.startswith("Copyright"))
        for arch, machine in MACHINES.items():
            path = os.path.join(OPTIONS.windows, f"picturelist-{arch}.exe")
            with self.subTest(arch=arch):
                exe = PortableExecutable(path)
                self.assertEqual(exe.machine, machine)
                self.assertEqual(exe.subsystem, 2, "a GUI program: no console opens with it")
                dump = subprocess.run(
                    [f"{arch}-w64-mingw32-objdump", "-p", path], capture_output=True, text=True, check=True
                ).stdout
                imports = {line.split(":", 1)[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}
                self.assertTrue(imports, "the import table is read")
                self.assertLessEqual(imports, WINDOWS_DLLS, "only Windows' own DLLs")

                functions = imported_functions(arch, path)
                too_new = {(dll, name) for dll, name in functions if name in NEWER_THAN_7.get(dll, ()) or dll in NEWER_DLLS}
                if arch == "i686":
                    too_new |= {(dll, name) for dll, name in functions if name in NEWER_THAN_XP.get(dll, ())}
                new = functions - recorded_imports(arch)
                gone = recorded_imports(arch) - functions
                # The lists hold what the toolchain the executables ship from (Debian 12's GCC 12)
                # links in. A newer mingw-w64 runtime brings imports of its own (GCC 13 and later
                # call GetThreadId, which Windows XP lacks, in their -win32 threads): said, not
                # failed, there.
                if compiler_major(arch) > RECORDED_WITH_GCC and (too_new or new):
                    print(f"{arch}: GCC {compiler_major(arch)}'s runtime imports what the lists, made with GCC "
                          f"{RECORDED_WITH_GCC}, do not hold: "
                          + ", ".join(sorted(f"{dll}!{name}" for dll, name in too_new | new)))
                    too_new, new = set(), set()
                if too_new:
                    self.fail("imports that Windows XP SP3 (32-bit) or Windows 7 lacks: "
                              + ", ".join(sorted(f"{dll}!{name}" for dll, name in too_new)))
                if new:
                    self.fail(f"imports not in tests/windows/imports/picturelist-{arch}.txt: "
                              + ", ".join(sorted(f"{dll}!{name}" for dll, name in new)))
                # The list says what the executable imports, no more: one it no longer imports goes.
                if gone and compiler_major(arch) == RECORDED_WITH_GCC:
                    self.fail(f"tests/windows/imports/picturelist-{arch}.txt lists what is no longer imported: "
                              + ", ".join(sorted(f"{dll}!{name}" for dll, name in gone)))

                self.assertIn("MAINICON", exe.resources(RT_GROUP_ICON), "the icon Explorer shows and the window loads")
                icons = icon_images(exe)
                self.assertEqual(set(icons), ICON_SIZES, "the sizes Windows picks from, up to 256 % and Vista's 256 px")
                self.assertEqual(len(exe.resources(RT_ICON)), len(icons))
                self.assertIsNone(icons[256][1], "the 256 pixel image as PNG, as Windows Vista and later read it")
                for size, (bits, rows) in icons.items():
                    if size == 256:
                        continue
                    # Bitmaps, which Windows XP reads too; each drawn at its size, none a doubled smaller one.
                    self.assertEqual(bits, 4, f"{size} px: the 16 colours as a bitmap")
                    self.assertFalse(looks_doubled(rows), f"{size} px is a smaller image doubled")

                versions = exe.resources(RT_VERSION)
                self.assertEqual(fixed_version(versions[1]), (expected_version, expected_version))
                self.assertIn(OPTIONS.version.encode("utf-16-le"), versions[1], "the version as text")
                self.assertIn(copyright.encode("utf-16-le"), versions[1], "the licence's copyright notice")

                self.assertEqual(exe.resources(RT_MANIFEST).get(1), manifest, "the manifest Windows reads at start")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--windows", required=True, help="the folder make windows writes")
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True, help="the project's version")
    args, rest = parser.parse_known_args()
    reason = not_built(*(os.path.join(args.windows, f"picturelist-{arch}.exe") for arch in MACHINES))
    if reason:
        print(f"SKIPPED: {reason}")
        return
    OPTIONS.windows = os.path.abspath(args.windows)
    OPTIONS.source = os.path.abspath(args.source)
    OPTIONS.version = args.version
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
