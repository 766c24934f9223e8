#!/usr/bin/python3
"""Checks the built RV3.EXE: its headers, imports and resources.

Usage: check_exe.py PATH/TO/RV3.EXE [PATH/TO/EDITION.EXE...]

The others, when given, are editions of other years: RV96.EXE, which the
tests build from their own texts, and those of the real texts (RV27.EXE,
RV28.EXE): the same checks, with each one's year and the day its texts
were finished in the version record, and the same maker and legal notice
as RV3.EXE.

Prints one line per fault and exits with status 1 when there is any,
else prints nothing and exits with 0.  Needs Debian's python3-pefile.
"""

import os
import struct
import sys
import xml.etree.ElementTree as ET

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
CZECH = 0x0405
CP1250 = 1250

# The version record's strings that are fixed; the others must be there
# and hold some Czech text.
VERSION_STRINGS = {
    'RV3.EXE': {
        'FileVersion': '20.10.2002',
        'ProductVersion': '1.11',
        'ProductName': 'Ranovka 2003',
        'InternalName': 'Ranovka 2003',
        'OriginalFilename': 'RV3.EXE',
    },
    # Its texts' folder says they were finished on 1 October 2095.
    'RV96.EXE': {
        'FileVersion': '1.10.2095',
        'ProductVersion': '1.11',
        'ProductName': 'Ranovka 2096',
        'InternalName': 'Ranovka 2096',
        'OriginalFilename': 'RV96.EXE',
        'FileDescription': 'Denní biblické texty na rok 2096',
    },
    'RV27.EXE': {
        'FileVersion': '22.12.2026',
        'ProductVersion': '1.11',
        'ProductName': 'Ranovka 2027',
        'InternalName': 'Ranovka 2027',
        'OriginalFilename': 'RV27.EXE',
        'FileDescription': 'Denní biblické texty na rok 2027',
    },
    'RV28.EXE': {
        'FileVersion': '22.12.2026',
        'ProductVersion': '1.11',
        'ProductName': 'Ranovka 2028',
        'InternalName': 'Ranovka 2028',
        'OriginalFilename': 'RV28.EXE',
        'FileDescription': 'Denní biblické texty na rok 2028',
    },
}
# What every edition says alike.
SAME_STRINGS = ['CompanyName', 'LegalCopyright']
FREE_STRINGS = ['CompanyName', 'LegalCopyright', 'FileDescription']
VERSION_1_11 = (0x0001000B, 0x00000000)  # 1.11.0.0 as MS, LS words

# DLLs that come with every Windows; any other would have to be shipped.
SYSTEM_DLLS = {'KERNEL32.DLL', 'USER32.DLL', 'SHELL32.DLL', 'OLE32.DLL',
               'MSVCRT.DLL', 'ADVAPI32.DLL', 'GDI32.DLL', 'NTDLL.DLL'}

ASM_V1 = '{urn:schemas-microsoft-com:asm.v1}'
ASM_V3 = '{urn:schemas-microsoft-com:asm.v3}'
COMPAT = '{urn:schemas-microsoft-com:compatibility.v1}'
DPI_2005 = '{http://schemas.microsoft.com/SMI/2005/WindowsSettings}'
DPI_2016 = '{http://schemas.microsoft.com/SMI/2016/WindowsSettings}'
SUPPORTED_OS = {
    '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}': 'Windows 7',
    '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}': 'Windows 8',
    '{1f676c76-80e1-4239-95bb-83d0f6d0da78}': 'Windows 8.1',
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}': 'Windows 10 and 11',
}


def resources(pe, type_id):
    """{name or id: [(language id, bytes)]} of one resource type."""
    found = {}
    root = getattr(pe, 'DIRECTORY_ENTRY_RESOURCE', None)
    for kind in root.entries if root else []:
        if kind.id != type_id:
            continue
        for entry in kind.directory.entries:
            key = str(entry.name) if entry.name is not None else entry.id
            for lang in entry.directory.entries:
                rva, size = lang.data.struct.OffsetToData, lang.data.struct.Size
                found.setdefault(key, []).append(
                    (lang.id, pe.get_data(rva, size)))
    return found


def check_headers(pe, fault):
    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE['IMAGE_FILE_MACHINE_I386']:
        fault(f'machine is 0x{pe.FILE_HEADER.Machine:04x}, not i386 (0x014c)')
    if pe.OPTIONAL_HEADER.Magic != pefile.OPTIONAL_HEADER_MAGIC_PE:
        fault(f'optional header magic 0x{pe.OPTIONAL_HEADER.Magic:x}: not PE32')
    if pe.OPTIONAL_HEADER.Subsystem != pefile.SUBSYSTEM_TYPE['IMAGE_SUBSYSTEM_WINDOWS_GUI']:
        fault(f'subsystem {pe.OPTIONAL_HEADER.Subsystem}, not the Windows GUI (2)')
    if pe.FILE_HEADER.TimeDateStamp != 0:
        fault(f'PE header time stamp 0x{pe.FILE_HEADER.TimeDateStamp:08x}, not 0')
    root = getattr(pe, 'DIRECTORY_ENTRY_RESOURCE', None)
    if root and root.struct.TimeDateStamp != 0:
        fault(f'resource directory time stamp 0x{root.struct.TimeDateStamp:08x}, not 0')
    if pe.FILE_HEADER.PointerToSymbolTable or pe.FILE_HEADER.NumberOfSymbols:
        fault('not stripped: the file has a symbol table')


def check_imports(pe, fault):
    dlls = [e.dll.decode('ascii', 'replace')
            for e in getattr(pe, 'DIRECTORY_ENTRY_IMPORT', [])]
    dlls += [e.dll.decode('ascii', 'replace')
             for e in getattr(pe, 'DIRECTORY_ENTRY_DELAY_IMPORT', [])]
    for dll in dlls:
        if dll.upper() not in SYSTEM_DLLS:
            fault(f'imports {dll}, which is not part of Windows')
    if 'KERNEL32.DLL' not in {d.upper() for d in dlls}:
        fault('imports nothing from KERNEL32.DLL: the import table is unreadable')


def check_icon(pe, fault):
    groups = resources(pe, RT_GROUP_ICON)
    if 'APPICON' not in groups:
        fault(f'no icon group named APPICON (groups: {sorted(map(str, groups))})')
        return
    images = {key: data for key, langs in resources(pe, RT_ICON).items()
              for _, data in langs}
    data = groups['APPICON'][0][1]
    _, kind, count = struct.unpack_from('<HHH', data)
    if kind != 1 or len(data) < 6 + 14 * count:
        fault('APPICON is not a readable icon group')
        return
    sizes = []
    for i in range(count):
        width, height, colours, _, planes, bits, _, image_id = struct.unpack_from(
            '<BBBBHHIH', data, 6 + 14 * i)
        size = f'{width or 256}x{height or 256}'
        sizes.append(size)
        if colours != 16 or planes != 1 or bits != 4:
            fault(f'APPICON {size}: the group says {colours} colours, {planes} planes, '
                  f'{bits} bits per pixel, not 16 colours in 4 bits')
        image = images.get(image_id)
        if image is None or len(image) < 40:
            fault(f'APPICON {size}: its image {image_id} is missing')
            continue
        # The image itself: a BITMAPINFOHEADER, twice as high as the icon
        # for the colour bits and the transparency mask.
        _, bm_width, bm_height, _, bm_bits = struct.unpack_from('<IiiHH', image)
        if (bm_width, bm_height, bm_bits) != (width, 2 * height, 4):
            fault(f'APPICON {size}: its image is {bm_width}x{bm_height // 2} in '
                  f'{bm_bits} bits per pixel')
    if sorted(sizes) != ['16x16', '32x32']:
        fault(f'APPICON has the images {", ".join(sizes)}, not 32x32 and 16x16')


def check_version(pe, fault, program, strings):
    """strings gets the version record's strings."""
    records = resources(pe, RT_VERSION).get(1, [])
    if not records:
        fault('no version record')
        return
    if [lang for lang, _ in records] != [CZECH]:
        fault('version record languages '
              f'{", ".join(f"0x{lang:04x}" for lang, _ in records)}, not 0x0405 alone')
    fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, 'VS_FIXEDFILEINFO', None) else None
    if fixed is None:
        fault('version record without fixed file information')
    else:
        for name in 'File', 'Product':
            got = (getattr(fixed, name + 'VersionMS'), getattr(fixed, name + 'VersionLS'))
            if got != VERSION_1_11:
                fault(f'{name.lower()} version {got[0] >> 16}.{got[0] & 0xFFFF}.'
                      f'{got[1] >> 16}.{got[1] & 0xFFFF}, not 1.11.0.0')
    tables, translations = [], []
    for info in getattr(pe, 'FileInfo', [[]])[0]:
        for table in getattr(info, 'StringTable', []):
            tables.append(table)
        for var in getattr(info, 'Var', []):
            translations.append(var.entry.get(b'Translation'))
    if [t.LangID.upper() for t in tables] != [b'040504E2']:
        fault(f'string tables {[t.LangID.decode() for t in tables]}, not 040504E2 alone')
    if translations != [f'0x{CZECH:04x} 0x{CP1250:04x}']:
        fault(f'translations {translations}, not 0x0405 with code page 1250')
    if not tables:
        return
    strings.update({k.decode('utf-8'): v.decode('utf-8')
                    for k, v in tables[0].entries.items()})
    for key, expected in VERSION_STRINGS[program].items():
        if strings.get(key) != expected:
            fault(f'version string {key} is {strings.get(key)!r}, not {expected!r}')
    for key in FREE_STRINGS:
        if not strings.get(key):
            fault(f'version string {key} is missing or empty')
    for key, value in strings.items():
        try:
            value.encode('cp1250')
        except UnicodeEncodeError:
            fault(f'version string {key} {value!r} has characters outside Windows-1250')


def check_manifest(pe, fault):
    manifests = resources(pe, RT_MANIFEST)
    if list(manifests) != [1] or len(manifests[1]) != 1:
        fault(f'manifests {sorted(manifests)}: not one with id 1')
        return
    try:
        root = ET.fromstring(manifests[1][0][1])
    except ET.ParseError as e:
        fault(f'manifest is not well-formed XML: {e}')
        return
    if root.tag != ASM_V1 + 'assembly':
        fault(f'manifest root is {root.tag}, not an asm.v1 assembly')
    levels = [e.get('level') for e in root.iter(ASM_V3 + 'requestedExecutionLevel')]
    if levels != ['asInvoker']:
        fault(f'requested execution levels {levels}, not asInvoker alone')
    controls = [e for e in root.iter(ASM_V1 + 'assemblyIdentity')
                if e.get('name') == 'Microsoft.Windows.Common-Controls']
    if not any(e.get('version') == '6.0.0.0' and e.get('publicKeyToken') == '6595b64144ccf1df'
               and e.get('type') == 'win32' for e in controls):
        fault('no dependency on Common Controls 6.0.0.0')
    aware = [(e.text or '').strip() for e in root.iter(DPI_2005 + 'dpiAware')]
    if aware != ['true/pm']:
        fault(f'dpiAware {aware}, not true/pm')
    awareness = [(e.text or '').strip() for e in root.iter(DPI_2016 + 'dpiAwareness')]
    if awareness != ['PerMonitorV2,PerMonitor']:
        fault(f'dpiAwareness {awareness}, not PerMonitorV2,PerMonitor')
    ids = [e.get('Id', '').lower() for e in root.iter(COMPAT + 'supportedOS')]
    for guid, system in SUPPORTED_OS.items():
        if guid not in ids:
            fault(f'manifest does not name {system} as supported')
    for guid in ids:
        if guid not in SUPPORTED_OS:
            fault(f'manifest names an unknown supported system {guid}')


def check(path, strings):
    """The faults of the file at path, as lines of text; strings gets its
    version strings."""
    faults = []
    name = os.path.basename(path)
    if name not in VERSION_STRINGS:
        return [f'{path}: no version strings known for {name}']
    try:
        pe = pefile.PE(path)
    except (OSError, pefile.PEFormatError) as e:
        return [f'{path}: not a readable PE file: {e}']
    for part in check_headers, check_imports, check_icon, check_manifest:
        part(pe, faults.append)
    check_version(pe, faults.append, name, strings)
    return [f'{path}: {message}' for message in faults]


def main(argv):
    if len(argv) < 2:
        print('usage: check_exe.py PATH/TO/RV3.EXE [PATH/TO/EDITION.EXE...]', file=sys.stderr)
        return 2
    strings = [{} for _ in argv[1:]]
    faults = []
    for path, found in zip(argv[1:], strings):
        faults += check(path, found)
    for path, found in zip(argv[2:], strings[1:]):
        for key in SAME_STRINGS:
            if strings[0].get(key) != found.get(key):
                faults.append(f'{path}: version string {key} is {found.get(key)!r}, '
                              f'not {strings[0].get(key)!r} as in {argv[1]}')
    for message in faults:
        print(message)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
