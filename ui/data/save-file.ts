import { invoke } from './bridge';

export interface FileFilter {
  name: string;
  /** Without the dot, such as "csv". */
  extensions: string[];
}

export interface SaveFileRequest {
  /** The file name the panel proposes. */
  defaultPath: string;
  filter: FileFilter;
  /** Made only once the user has chosen a path, so a cancelled panel costs nothing. */
  contents(): Uint8Array | Promise<Uint8Array>;
}

/** Asks the native save panel for a path; null when the user cancels. */
export async function askSavePath(defaultPath: string, filter: FileFilter): Promise<string | null> {
  const path = await invoke('plugin:dialog|save', { options: { defaultPath, filters: [filter] } });
  return typeof path === 'string' && path !== '' ? path : null;
}

/**
 * Writes the bytes as the whole file: created when missing, replaced when present. The bytes travel
 * as the raw body; the path goes percent-encoded in a header, so any character survives.
 */
export async function writeFileBytes(path: string, bytes: Uint8Array): Promise<void> {
  await invoke('plugin:fs|write_file', bytes, { headers: { path: encodeURIComponent(path) } });
}

// Writes into the file in place; a file that has gone meanwhile is an error, never made anew.
async function writeInPlace(path: string, bytes: Uint8Array, options: { append: boolean }): Promise<void> {
  const header = JSON.stringify({ ...options, create: false });
  await invoke('plugin:fs|write_file', bytes, { headers: { path: encodeURIComponent(path), options: header } });
}

/** Why a save failed, for the second line of its toast: the native error text, or an Error's message. */
export function saveFailureText(failure: unknown): string {
  const text = failure instanceof Error ? failure.message : String(failure);
  return text === '' ? 'no reason was given' : text;
}

/**
 * The save panel, then the contents, then the write. Answers the chosen path, or null when the
 * panel was cancelled and nothing was written; every failure rejects with the native error text.
 */
export async function saveFileWithPanel({ defaultPath, filter, contents }: SaveFileRequest): Promise<string | null> {
  const path = await askSavePath(defaultPath, filter);
  if (path === null) return null;
  await writeFileBytes(path, await contents());
  return path;
}

/** A save that stopped after part of the file was written; `cause` is the failure as it came. */
export class PartialSaveError extends Error {
  constructor(
    cause: unknown,
    /** True when the part written was taken away again, leaving an empty file. */
    readonly emptied: boolean,
  ) {
    super(cause instanceof Error ? cause.message : String(cause), { cause });
    this.name = 'PartialSaveError';
  }
}

export interface SavePiecesRequest {
  defaultPath: string;
  filter: FileFilter;
  /** The file's bytes in order; the first is made before the panel opens, the rest one by one after. */
  pieces: AsyncIterator<Uint8Array, void>;
}

/**
 * Writes a file too large to hold at once: the first piece, then the panel, then the pieces as they
 * come, the first replacing the whole file and each later one appended. Answers as
 * `saveFileWithPanel`. A failure before anything is written rejects as it came and leaves an
 * existing file as it was. A failure after that empties the file, so that no one takes the part
 * written for the whole, and rejects with a `PartialSaveError`.
 */
export async function saveFileInPieces({ defaultPath, filter, pieces }: SavePiecesRequest): Promise<string | null> {
  try {
    const first = await pieces.next();
    const path = await askSavePath(defaultPath, filter);
    if (path === null) return null;
    await writeFileBytes(path, first.done ? new Uint8Array() : first.value);
    try {
      for (let piece = await pieces.next(); !piece.done; piece = await pieces.next()) {
        await writeInPlace(path, piece.value, { append: true });
      }
    } catch (failure) {
      // Emptied in place, which needs no free space on a full disk.
      const emptied = await writeInPlace(path, new Uint8Array(), { append: false }).then(
        () => true,
        () => false,
      );
      throw new PartialSaveError(failure, emptied);
    }
    return path;
  } finally {
    await pieces.return?.();
  }
}
