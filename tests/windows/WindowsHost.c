/* A Windows VST 2 host in miniature, run under Wine by scripts/windows-test.

   It loads the plug-in DLL with LoadLibrary and VSTPluginMain, as Windows hosts do, and checks what
   a host relies on: identity, the synth flag, the 59 parameters and their texts, the 40 programs,
   both chunks and a chunk round trip into a second instance, silent output, the editor window,
   and the machine-wide files in the user's roaming application-data folder after the instance
   closes.

   Usage: morvex_windows_host <plugin.dll> [<editor.png>]
   With a PNG path, the editor's window is captured into it while it is open. Prints one line per
   check and exits non-zero if any failed. */

#include <windows.h>
#include <shlobj.h>

#include <png.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "aeffectx.h"

/* Counts every failed CHECK across the whole run; main turns a non-zero count into exit code 1 and
   prints it in the last line. */
static int failures = 0;

/* Prints "ok" or "FAIL" and then the caller's printf-style message on one line. The do-while
   wrapper lets it stand as a single statement after an if. The flush puts each line on the console
   at once, so the checks before a crash inside the plug-in are still seen. */
#define CHECK(condition, ...)                                   \
    do {                                                         \
        if (condition) { printf ("ok    "); }                     \
        else           { printf ("FAIL  "); ++failures; }         \
        printf (__VA_ARGS__);                                    \
        printf ("\n");                                           \
        fflush (stdout);                                         \
    } while (0)

/* ---------------------------------------------------------------------------------------------- */
static HWND editorWindow = NULL;

/* The only callback the plug-in gets. It answers its queries as a VST 2.4 host at 48000 Hz with
   512-sample blocks, and returns 0 for any opcode not listed. */
static VstIntPtr VSTCALLBACK hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    (void) effect; (void) opt;

    switch (opcode)
    {
        case audioMasterVersion:              return 2400;
        case audioMasterGetSampleRate:        return 48000;
        case audioMasterGetBlockSize:         return 512;
        /* 1 is the user-thread process level, since every call here comes from the main thread. */
        case audioMasterGetCurrentProcessLevel: return 1;
        /* Both strings are shorter than the buffers that VST 2 hosts pass for vendor and product
           names. */
        case audioMasterGetVendorString:      strcpy ((char*) ptr, "Harrowmead Test"); return 1;
        case audioMasterGetProductString:     strcpy ((char*) ptr, "Windows Host"); return 1;
        /* The plug-in asks for a client area of index by value pixels. AdjustWindowRect grows that
           to the outer size of an overlapped window, so the client area ends up exactly as asked.
           The request is ignored while no host window exists, for example outside checkEditor. */
        case audioMasterSizeWindow:
            if (editorWindow != NULL)
            {
                RECT r = { 0, 0, index, (LONG) value };
                AdjustWindowRect (&r, WS_OVERLAPPEDWINDOW, FALSE);
                SetWindowPos (editorWindow, NULL, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
            }
            return 1;
        default:                              return 0;
    }
}

/* The signature of VSTPluginMain as exported by the DLL. */
typedef AEffect* (*EntryPoint) (audioMasterCallback);

/* A test that pumpUntil polls; non-zero ends the wait. */
typedef int (*Condition) (void* context);

/* Runs the host's message loop, with the editor's idle calls if asked, until the condition holds
   or the time is up; returns the condition. */
static int pumpUntil (Condition done, void* context, int timeoutMs, AEffect* effect, int editorIdle)
{
    /* The deadline may wrap past the 32-bit tick counter; the signed difference below still works
       across the wrap. */
    const DWORD end = GetTickCount() + (DWORD) timeoutMs;
    for (;;)
    {
        MSG message;
        /* Drains every queued message before the condition is looked at, so the plug-in's posted
           work, such as painting, can happen first. */
        while (PeekMessageA (&message, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageA (&message);
        }
        /* Only while an editor is open: effEditIdle lets the editor run its periodic work. */
        if (editorIdle)
            effect->dispatcher (effect, effEditIdle, 0, 0, NULL, 0.0f);
        if (done (context))
            return 1;
        /* The unsigned difference cast to LONG turns negative once the deadline has passed, even
           across a wrap. For example, end = 5 after a wrap and now = 0xFFFFFFF0 gives a difference
           of 21, so the wait goes on; at now = 6 it is -1 and the loop stops. */
        if ((LONG) (end - GetTickCount()) <= 0)
            return 0;
        Sleep (10); /* the pause between two looks */
    }
}

/* A condition that is met at once. With it, pumpUntil makes exactly one pass over the message
   queue. */
static int always (void* context)
{
    (void) context;
    return 1;
}

/* Delivers the messages already posted, without waiting for any to come. */
static void pumpPending (AEffect* effect)
{
    /* The timeout of 0 is never reached, because always ends the loop after its first pass. */
    pumpUntil (always, NULL, 0, effect, 0);
}

/* effOpen must follow the entry call before any other dispatcher call. A null effect is passed
   back so the caller can record the failure. */
static AEffect* openInstance (EntryPoint entry)
{
    AEffect* effect = entry (hostCallback);
    if (effect != NULL)
        effect->dispatcher (effect, effOpen, 0, 0, NULL, 0.0f);
    return effect;
}

static void closeInstance (AEffect* effect)
{
    /* Used for each instance opened; main calls it before checking the files that closing writes. */
    effect->dispatcher (effect, effClose, 0, 0, NULL, 0.0f);
}

/* Every out buffer must hold at least 256 bytes. Zeroing it first means a plug-in that writes
   nothing leaves an empty string, and the strcmp calls still see a terminated text. */
static void textOf (AEffect* effect, int opcode, int index, char* out)
{
    memset (out, 0, 256);
    effect->dispatcher (effect, opcode, index, 0, out, 0.0f);
}

/* ---------------------------------------------------------------------------------------------- */
static void checkIdentity (AEffect* effect)
{
    char text[256];
    /* kEffectMagic is the four-character tag that every VST 2 effect carries in this field. */
    CHECK (effect->magic == kEffectMagic, "magic is VstP");
    textOf (effect, effGetEffectName, 0, text);
    CHECK (strcmp (text, "Prophet 5 Morvex") == 0, "effect name '%s'", text);
    textOf (effect, effGetVendorString, 0, text);
    CHECK (strcmp (text, "Harrowmead") == 0, "vendor '%s'", text);
    CHECK ((effect->flags & effFlagsIsSynth) != 0, "is a synth");
    CHECK ((effect->flags & effFlagsHasEditor) != 0, "has an editor");
    CHECK ((effect->flags & effFlagsProgramChunks) != 0, "keeps its state in chunks");
    /* CCONST packs the four characters into one 32-bit ID, first character in the highest byte. */
    CHECK (effect->uniqueID == (int) CCONST ('P', '5', 'm', 'x'), "unique ID P5mx");
    CHECK (effect->numInputs == 0 && effect->numOutputs == 2, "%d inputs, %d outputs", effect->numInputs, effect->numOutputs);

    /* A host of the original interface takes the pins' flags as they come: both outputs active,
       the left one beginning a stereo pair (active 1, stereo 2). */
    for (int pin = 0; pin < 2; ++pin)
    {
        VstPinProperties properties;
        memset (&properties, 0, sizeof (properties));
        /* Only the two low flag bits are compared, so any other bits the plug-in sets do not
           matter. */
        const VstIntPtr answered = effect->dispatcher (effect, effGetOutputProperties, pin, 0, &properties, 0.0f);
        /* Pin 0 wants 1|2 = 3, active and the start of a stereo pair; pin 1 wants only active. */
        const int wanted = pin == 0 ? 3 : 1;
        CHECK (answered == 1 && (properties.flags & 3) == wanted, "output pin %d flags %d", pin, properties.flags);
    }
}

static void checkParametersAndPrograms (AEffect* effect)
{
    /* A sample of indices across the list with their expected names. Their spacing, including the
       double space at 40, is compared exactly. */
    static const struct { int index; const char* name; } names[] = {
        { 0, "PROGRAM" }, { 1, "VOLUME" }, { 2, "OSC A FREQ" }, { 19, "FILTER CUTOFF" },
        { 21, "FILTER FLT KEYBOARD" }, { 40, "AFTCH  FILTER" }, { 55, "VOICE COUNT" }, { 58, "UNISON ASSIGN" } };
    static const struct { int index; const char* text; } texts[] = {
        { 0, "Disabled" }, { 2, "C2" }, { 21, "OFF" } };
    /* Holds every name for the pairwise comparison below; 59 matches the parameter count checked
       just after. */
    char all[59][256];
    char text[256];
    /* Set to 0 by the first duplicate found. It starts at 1, so with no names at all the check
       passes. */
    int distinct = 1;

    CHECK (effect->numParams == 59, "%d parameters", effect->numParams);
    CHECK (effect->numPrograms == 40, "%d programs", effect->numPrograms);

    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
    {
        textOf (effect, effGetParamName, names[i].index, text);
        CHECK (strcmp (text, names[i].name) == 0, "parameter %d is '%s'", names[i].index, text);
    }

    /* Both bounds keep the loop inside the 59 rows of all, even if the plug-in reports more
       parameters. */
    for (int p = 0; p < 59 && p < effect->numParams; ++p)
    {
        textOf (effect, effGetParamName, p, all[p]);
        /* Compares each name only with the names before it, so each pair is looked at once: 59 ×
           58 / 2 = 1711 comparisons. */
        for (int q = 0; q < p; ++q)
            if (strcmp (all[p], all[q]) == 0)
                distinct = 0;
    }
    CHECK (distinct, "every parameter name is its own");

    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
    {
        /* effGetParamDisplay gives the value's text at the parameter's current value in a freshly
           opened instance. */
        textOf (effect, effGetParamDisplay, texts[i].index, text);
        CHECK (strcmp (text, texts[i].text) == 0, "parameter %d shows '%s'", texts[i].index, text);
    }

    textOf (effect, effGetProgramNameIndexed, 0, text);
    CHECK (strcmp (text, "Poly Brass") == 0, "program 0 is '%s'", text);
    textOf (effect, effGetProgramNameIndexed, 39, text);
    CHECK (strcmp (text, "Poly Synth") == 0, "program 39 is '%s'", text);
}

static void checkSilence (AEffect* effect)
{
    enum { blockSize = 512 };
    /* Static so the two 2 KB blocks live outside the stack. */
    static float left[blockSize], right[blockSize];
    float* outputs[2] = { left, right };
    float loudest = 0.0f;

    /* Sample rate and block size have to be set before resuming; effMainsChanged with value 1 then
       resumes processing. */
    effect->dispatcher (effect, effSetSampleRate, 0, 0, NULL, 48000.0f);
    effect->dispatcher (effect, effSetBlockSize, 0, blockSize, NULL, 0.0f);
    effect->dispatcher (effect, effMainsChanged, 0, 1, NULL, 0.0f);

    /* What a careless host may hand over with every block: SysEx events of no bytes, one without
       any data, one of negative length. */
    static char request[] = { (char) 0xF0, 0x01, 0x32, 0x06, (char) 0xF7 };
    /* Two malformed events: one with a byte count of 0 and no data, one with a count of -1 whose
       pointer still leads to real bytes. */
    VstMidiSysexEvent empty[2];
    memset (empty, 0, sizeof empty);
    for (int i = 0; i < 2; ++i)
    {
        empty[i].type = kVstSysExType;
        empty[i].byteSize = sizeof (VstMidiSysexEvent);
        empty[i].dumpBytes = i == 0 ? 0 : -1;
        empty[i].sysexDump = i == 0 ? NULL : request;
    }
    /* Laid out like VstEvents but with room for two event pointers, so the list can be handed to
       effProcessEvents directly. */
    struct { VstInt32 numEvents; VstIntPtr reserved; VstEvent* events[2]; } list = { 2, 0, { (VstEvent*) &empty[0], (VstEvent*) &empty[1] } };

    /* A fixed seed makes the noise, and so any failure, the same on every run. */
    srand (42);
    for (int block = 0; block < 8; ++block)
    {
        effect->dispatcher (effect, effProcessEvents, 0, 0, &list, 0.0f);

        /* whatever the host leaves in its buffers */
        for (int i = 0; i < blockSize; ++i)
        {
            /* Fills both outputs with values in [-1, 1], so a plug-in that leaves the buffers
               untouched fails the silence check. */
            left[i]  = (float) rand() / RAND_MAX * 2.0f - 1.0f;
            right[i] = (float) rand() / RAND_MAX * 2.0f - 1.0f;
        }
        /* Called without inputs, since numInputs was checked to be 0. */
        effect->processReplacing (effect, NULL, outputs, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            if (fabsf (left[i]) > loudest)  loudest = fabsf (left[i]);
            if (fabsf (right[i]) > loudest) loudest = fabsf (right[i]);
        }
    }
    /* Every sample of all 8 blocks must be exactly zero; any leftover noise makes loudest
       non-zero. */
    CHECK (loudest == 0.0f, "output is silent, SysEx events of no bytes among the input (loudest sample %g)", (double) loudest);

    /* Suspends processing again before the chunk and editor checks. */
    effect->dispatcher (effect, effMainsChanged, 0, 0, NULL, 0.0f);
}

/* The offset of program 3's name in the bank chunk: past the 24-byte key, three 128-byte strides
   and 65 bytes in, that is 24 + 384 + 65 = 473. */
enum { bankChunkSize = 5273, programChunkSize = 156, program3Name = 24 + 3 * 128 + 65 };

static void checkChunks (AEffect* effect, EntryPoint entry)
{
    void* data = NULL;
    /* With index 1 effGetChunk returns the current program's chunk, and with index 0 the whole
       bank. The plug-in keeps the memory behind data. */
    const VstIntPtr programSize = effect->dispatcher (effect, effGetChunk, 1, 0, &data, 0.0f);
    CHECK (programSize == programChunkSize && data != NULL, "program chunk of %d bytes", (int) programSize);

    data = NULL;
    const VstIntPtr bankSize = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
    CHECK (bankSize == bankChunkSize && data != NULL, "bank chunk of %d bytes", (int) bankSize);
    /* Returns before reading, because the fixed offsets below are only valid in a chunk of exactly
       this size. */
    if (bankSize != bankChunkSize || data == NULL)
        return;

    CHECK (memcmp (data, "Ph_5MorvexBankVersion100", 24) == 0, "bank chunk starts with its key");

    /* A project saved with a renamed program, opened into a fresh instance. */
    char edited[bankChunkSize];
    /* Works on a copy, because the chunk's memory belongs to the plug-in. */
    memcpy (edited, data, bankChunkSize);
    /* Writes 16 bytes, the name padded with a space, over program 3's name. */
    memcpy (edited + program3Name, "Kept In Project ", 16);

    AEffect* other = openInstance (entry);
    CHECK (other != NULL, "second instance opens");
    if (other == NULL)
        return;

    /* Index 0 loads the bytes as a bank, into a second instance that shares nothing with the
       first. */
    other->dispatcher (other, effSetChunk, 0, bankChunkSize, edited, 0.0f);
    void* restored = NULL;
    const VstIntPtr restoredSize = other->dispatcher (other, effGetChunk, 0, 0, &restored, 0.0f);
    /* The renamed bytes must come back at the same offset once the second instance has taken the
       bank in and written it out again. */
    CHECK (restoredSize == bankChunkSize && restored != NULL
               && memcmp ((const char*) restored + program3Name, "Kept In Project ", 16) == 0,
           "bank chunk comes back out of the second instance");

    char name[256];
    textOf (other, effGetProgramNameIndexed, 3, name);
    /* Only the 15 letters before the padding space are compared, so the check holds whether or not
       the space is shown. */
    CHECK (strncmp (name, "Kept In Project", 15) == 0, "program 3 is now '%s'", name);
    closeInstance (other);
}

/* ---------------------------------------------------------------------------------------------- */
static int writePng (const char* path, int width, int height, const unsigned char* bgra)
{
    /* A failure anywhere returns 0, and the caller then reports no grey share. */
    FILE* file = fopen (path, "wb");
    if (file == NULL)
        return 0;

    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct (png);
    /* libpng jumps back here on any error in the calls below; the structures and the file are then
       released before returning. */
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        fclose (file);
        return 0;
    }

    png_init_io (png, file);
    /* 8 bits per channel, RGB with no alpha: the capture's fourth byte is dropped. */
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    unsigned char* row = malloc ((size_t) width * 3);
    /* The capture holds one BGRA pixel in 4 bytes, and the PNG row gets 3 in RGB order. So source
       bytes 2, 1 and 0 go to destination bytes 0, 1 and 2. */
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* in = bgra + (size_t) y * (size_t) width * 4;
        for (int x = 0; x < width; ++x)
        {
            row[x * 3 + 0] = in[x * 4 + 2];
            row[x * 3 + 1] = in[x * 4 + 1];
            row[x * 3 + 2] = in[x * 4 + 0];
        }
        png_write_row (png, row);
    }
    free (row);

    png_write_end (png, NULL);
    png_destroy_write_struct (&png, &info);
    fclose (file);
    return 1;
}

/* Captures what the window shows on screen, the plug-in's child window included (PrintWindow would
   draw only the host window's own background), into a PNG if a path is given. Returns the share
   of pixels still showing the host window's grey, or -1 if the capture failed. */
static double captureWindow (HWND window, int width, int height, const char* path)
{
    /* BitBlt from the window's screen DC picks up the child window too. */
    HDC windowDC = GetDC (window);
    HDC memoryDC = CreateCompatibleDC (windowDC);
    BITMAPINFO bitmapInfo;
    memset (&bitmapInfo, 0, sizeof bitmapInfo);
    bitmapInfo.bmiHeader.biSize = sizeof bitmapInfo.bmiHeader;
    bitmapInfo.bmiHeader.biWidth = width;
    /* A negative height gives a top-down bitmap whose first row is the window's top, as PNG rows
       expect. */
    bitmapInfo.bmiHeader.biHeight = -height; /* top-down */
    bitmapInfo.bmiHeader.biPlanes = 1;
    bitmapInfo.bmiHeader.biBitCount = 32;
    bitmapInfo.bmiHeader.biCompression = BI_RGB;

    void* pixels = NULL;
    HBITMAP bitmap = CreateDIBSection (memoryDC, &bitmapInfo, DIB_RGB_COLORS, &pixels, NULL, 0);
    HGDIOBJ previous = SelectObject (memoryDC, bitmap);
    BitBlt (memoryDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
    /* Makes sure the copy has reached pixels before they are read. */
    GdiFlush();

    double hostGrey = -1.0;
    /* When a path is given, the grey share is counted only if the PNG was written; otherwise -1 is
       returned as for a failed capture. */
    if (pixels != NULL && (path == NULL || writePng (path, width, height, (const unsigned char*) pixels)))
    {
        const unsigned char* p = (const unsigned char*) pixels;
        size_t grey = 0;
        /* Counts pixels whose blue, green and red are all 0x80, the host class's brush. For
           example, 150000 such pixels of 800 × 500 give 0.375, under the 0.5 limit the editor
           checks use. */
        for (size_t i = 0; i < (size_t) width * (size_t) height; ++i, p += 4)
            grey += p[0] == 0x80 && p[1] == 0x80 && p[2] == 0x80;
        hostGrey = (double) grey / ((double) width * height);
    }

    /* Puts the old object back into the DC before the bitmap is deleted. */
    SelectObject (memoryDC, previous);
    DeleteObject (bitmap);
    DeleteDC (memoryDC);
    ReleaseDC (window, windowDC);
    return hostGrey;
}

/* Windows' error code for a failed step's message; nothing when it succeeded. */
static const char* lastError (int succeeded)
{
    /* One static buffer: each call overwrites the last result, and each CHECK here uses it only
       once. */
    static char text[32];
    if (succeeded)
        return "";
    snprintf (text, sizeof text, " (error %lu)", GetLastError());
    return text;
}

/* The editor's client size, handed to editorPainted through the void pointer of pumpUntil. */
struct Shown
{
    int width, height;
};

static int editorPainted (void* context)
{
    /* editorPainted depends on the global editorWindow, which checkEditor sets. */
    const struct Shown* shown = (const struct Shown*) context;
    HWND child = GetWindow (editorWindow, GW_CHILD);
    /* Nothing is captured until the plug-in has made its child window and shown it. */
    if (child == NULL || ! IsWindowVisible (child))
        return 0;
    /* A null path: this poll only measures the grey and writes no file. */
    const double hostGrey = captureWindow (editorWindow, shown->width, shown->height, NULL);
    return hostGrey >= 0.0 && hostGrey < 0.5;
}

static int editorGone (void* context)
{
    (void) context;
    /* Holds once effEditClose has removed the plug-in's child window. */
    return GetWindow (editorWindow, GW_CHILD) == NULL;
}

static void checkEditor (AEffect* effect, const char* screenshot)
{
    WNDCLASSA windowClass;
    memset (&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA (NULL);
    windowClass.lpszClassName = "MorvexTestHostWindow";
    /* Its mid grey is the exact colour captureWindow counts as the host's background. */
    windowClass.hbrBackground = (HBRUSH) GetStockObject (GRAY_BRUSH); /* 0x808080, told apart from the editor */
    const ATOM registered = RegisterClassA (&windowClass);
    CHECK (registered != 0, "window class registered%s", lastError (registered != 0));

    editorWindow = CreateWindowA ("MorvexTestHostWindow", "Prophet 5 Morvex", WS_OVERLAPPEDWINDOW,
                                  40, 40, 800, 500, NULL, NULL, windowClass.hInstance, NULL);
    CHECK (editorWindow != NULL, "host window created%s", lastError (editorWindow != NULL));
    if (editorWindow == NULL)
        return;

    /* The host window's handle is the parent for the plug-in's editor. */
    effect->dispatcher (effect, effEditOpen, 0, 0, editorWindow, 0.0f);

    ERect* rect = NULL;
    /* The plug-in sets rect to a rectangle of its own; a null pointer means it gave no size. */
    effect->dispatcher (effect, effEditGetRect, 0, 0, &rect, 0.0f);
    CHECK (rect != NULL, "editor gives its size");
    if (rect != NULL)
    {
        const int width = rect->right - rect->left, height = rect->bottom - rect->top;
        CHECK (width >= 454 && width <= 2426 && height >= 298 && height <= 644, "editor is %d x %d", width, height);

        RECT r = { 0, 0, width, height };
        AdjustWindowRect (&r, WS_OVERLAPPEDWINDOW, FALSE);
        /* Resizes so the client area matches the editor's rectangle, the area captureWindow
           copies. */
        SetWindowPos (editorWindow, NULL, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        ShowWindow (editorWindow, SW_SHOW);
        UpdateWindow (editorWindow);

        /* The editor's window sits in the host's and has painted over most of its grey. */
        struct Shown shown = { width, height };
        /* Pumps with idle calls for up to 20 s until the child is visible and covers more than
           half the host's grey. */
        const int painted = pumpUntil (editorPainted, &shown, 20000, effect, 1);
        HWND child = GetWindow (editorWindow, GW_CHILD);
        CHECK (child != NULL && IsWindowVisible (child), "editor's window sits in the host's window");

        /* A second capture, this time written to the screenshot path if one was given, gives the
           share printed in the check. */
        const double hostGrey = captureWindow (editorWindow, width, height, screenshot);
        CHECK (painted && hostGrey >= 0.0 && hostGrey < 0.5, "editor painted its window (%.0f%% host background)%s%s",
               hostGrey * 100.0, screenshot != NULL ? ", captured to " : "", screenshot != NULL ? screenshot : "");
    }

    /* The editor has to be closed before its parent is destroyed, and pumping lets the plug-in
       finish taking its window down. */
    effect->dispatcher (effect, effEditClose, 0, 0, NULL, 0.0f);
    CHECK (pumpUntil (editorGone, NULL, 10000, effect, 0), "editor's window is gone after closing");
    DestroyWindow (editorWindow);
    /* Cleared so that later size requests in hostCallback find no window and are ignored. */
    editorWindow = NULL;
}

/* ---------------------------------------------------------------------------------------------- */
static const char* const settingsFiles[] = { "p5plugst.dat", "Ph5_data.dat", "prophet5plports.dat" };

static void settingsPath (const char* name, char* out)
{
    char appData[MAX_PATH];
    /* CSIDL_APPDATA is the user's roaming application-data folder. */
    SHGetFolderPathA (NULL, CSIDL_APPDATA, NULL, SHGFP_TYPE_CURRENT, appData);
    snprintf (out, MAX_PATH, "%s\\PluginSettings\\%s", appData, name);
}

static void forgetSettingsFiles (void)
{
    char path[MAX_PATH];
    for (size_t i = 0; i < sizeof settingsFiles / sizeof settingsFiles[0]; ++i)
    {
        settingsPath (settingsFiles[i], path);
        DeleteFileA (path);
    }
}

static void checkSettingsFiles (void)
{
    char path[MAX_PATH];
    for (size_t i = 0; i < sizeof settingsFiles / sizeof settingsFiles[0]; ++i)
    {
        settingsPath (settingsFiles[i], path);
        WIN32_FILE_ATTRIBUTE_DATA attributes;
        /* A file counts only if it exists and holds at least one byte; the message shows only the
           low 32 bits of its size. */
        const int exists = GetFileAttributesExA (path, GetFileExInfoStandard, &attributes)
                           && (attributes.nFileSizeLow > 0 || attributes.nFileSizeHigh > 0);
        CHECK (exists, "%s written (%lu bytes)", path, exists ? attributes.nFileSizeLow : 0ul);
    }

    settingsPath ("Ph5_data.dat", path);
    /* Sized for the 13 bytes compared below, with no room for a terminator, which memcmp does not
       need. */
    char head[13] = { 0 };
    FILE* groups = fopen (path, "rb");
    const size_t got = groups != NULL ? fread (head, 1, sizeof head, groups) : 0;
    if (groups != NULL)
        fclose (groups);
    CHECK (got == sizeof head && memcmp (head, "Proph12 Data>", 13) == 0, "the groups file holds the instrument's memory");
}

/* ---------------------------------------------------------------------------------------------- */
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf (stderr, "usage: %s <plugin.dll> [<editor.png>]\n", argv[0]);
        return 2;
    }

    /* Must happen before any instance opens, because the instances may write these files. */
    forgetSettingsFiles();

    HMODULE module = LoadLibraryA (argv[1]);
    CHECK (module != NULL, "LoadLibrary %s", argv[1]);
    if (module == NULL)
        return 1;

    /* The cast through void* turns GetProcAddress's function pointer into the entry point's type. */
    EntryPoint entry = (EntryPoint) (void*) GetProcAddress (module, "VSTPluginMain");
    CHECK (entry != NULL, "exports VSTPluginMain");
    if (entry == NULL)
        return 1;

    AEffect* effect = openInstance (entry);
    CHECK (effect != NULL, "VSTPluginMain gives an effect");
    if (effect == NULL)
        return 1;

    checkIdentity (effect);
    checkParametersAndPrograms (effect);
    /* The checks run in this order on the first instance, and checkSilence returns it to the
       suspended state before the editor is opened. */
    checkSilence (effect);
    checkChunks (effect, entry);
    checkEditor (effect, argc > 2 ? argv[2] : NULL);

    /* Delivers any messages left from the editor's close before the instance goes. */
    pumpPending (effect);
    closeInstance (effect);
    /* Runs only after the instance has closed, so what it checks is the files that closing writes. */
    checkSettingsFiles();

    FreeLibrary (module);

    printf ("%s: %d check(s) failed\n", failures == 0 ? "passed" : "FAILED", failures);
    /* Exit code 0 if every check passed, 1 otherwise; a usage error exits with 2. */
    return failures == 0 ? 0 : 1;
}
