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
