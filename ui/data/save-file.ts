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

export interface SavePiecesRequest {
  defaultPath: string;
  filter: FileFilter;
  /** The file's bytes in order; the first is made before the panel opens, the rest one by one after. */
  pieces: AsyncIterator<Uint8Array, void>;
}

// The native side writes the pieces beside the chosen path and puts the whole file in its place
// only when asked to: the path holds what it held before until then, whatever happens on the way.
const stagedFile = {
  begin: async (path: string, bytes: Uint8Array) =>
    (await invoke('plugin:fs|stage_file', bytes, { headers: { path: encodeURIComponent(path) } })) as number,
  append: (stage: number, bytes: Uint8Array) =>
    invoke('plugin:fs|append_staged', bytes, { headers: { stage: String(stage) } }),
  commit: (stage: number) => invoke('plugin:fs|commit_staged', { stage }),
  discard: (stage: number) => invoke('plugin:fs|discard_staged', { stage }),
};

/**
 * Writes a file too large to hold at once: the first piece, then the panel, then the pieces as
 * they come; the chosen path gets the whole file once the last piece is written, or keeps what it
 * held when anything fails on the way. Answers as `saveFileWithPanel`; every failure rejects as it
 * came.
 */
export async function saveFileInPieces({ defaultPath, filter, pieces }: SavePiecesRequest): Promise<string | null> {
  try {
    const first = await pieces.next();
    const path = await askSavePath(defaultPath, filter);
    if (path === null) return null;
    const stage = await stagedFile.begin(path, first.done ? new Uint8Array() : first.value);
    // Each piece is made while the one before is written; one write at a time keeps their order.
    let writing: Promise<unknown> = Promise.resolve();
    try {
      for (let piece = await pieces.next(); !piece.done; piece = await pieces.next()) {
        await writing;
        writing = stagedFile.append(stage, piece.value);
        // Held until awaited: a write that fails while the next piece is made is no unhandled one.
        writing.catch(() => {});
      }
      await writing;
      await stagedFile.commit(stage);
    } catch (failure) {
      await writing.catch(() => {});
      await stagedFile.discard(stage).catch(() => {});
      throw failure;
    }
    return path;
  } finally {
    await pieces.return?.();
  }
}
