// Processes the tests start, each in a process group of its own, so that ending one ends what it
// started too (the driver's application, the application's web processes) and nothing else.

import { spawn, type ChildProcess, type SpawnOptions } from 'node:child_process';
import { readFileSync } from 'node:fs';

import { withTimeout } from './time';

export interface Started {
  readonly child: ChildProcess;
  readonly pid: number;
  /** Standard output and error, interleaved as they came. */
  readonly output: () => string;
  readonly stdout: () => string;
  /** Resolves with the exit code (or the signal's name) once the process has ended. */
  readonly exited: Promise<number | string>;
}

// Groups still running. Should the test process end without stopping them (a killed run), they
// go with it: they run detached, so nothing else would end them.
const running = new Set<number>();
const endRunning = () => running.forEach((pid) => signalGroup(pid, 'SIGKILL'));
process.once('exit', endRunning);
for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP'] as const) {
  process.once(signal, () => {
    endRunning();
    process.exit(1);
  });
}

export function start(command: string, args: string[], options: SpawnOptions = {}): Started {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options, detached: true });
  if (child.pid === undefined) throw new Error(`could not start ${command}`);
  let output = '';
  let stdout = '';
  child.stdout?.on('data', (chunk: Buffer) => {
    output += chunk.toString();
    stdout += chunk.toString();
  });
  child.stderr?.on('data', (chunk: Buffer) => (output += chunk.toString()));
  const pid = child.pid;
  running.add(pid);
  const exited = new Promise<number | string>((resolve) => {
    child.on('exit', (code, signal) => resolve(code ?? signal ?? 'unknown'));
  });
  return { child, pid, output: () => output, stdout: () => stdout, exited };
}

function signalGroup(pid: number, signal: NodeJS.Signals): void {
  try {
    process.kill(-pid, signal);
  } catch {
    // The group is gone already.
  }
}

/** Asks the process group to end, then forces it after `graceMs`. */
export async function stop(process: Started, graceMs = 5000): Promise<void> {
  try {
    if (process.child.exitCode === null && process.child.signalCode === null) {
      signalGroup(process.pid, 'SIGTERM');
      await withTimeout(process.exited, graceMs, `pid ${process.pid} to end`).catch(async () => {
        signalGroup(process.pid, 'SIGKILL');
        await withTimeout(process.exited, graceMs, `pid ${process.pid} to die`);
      });
    }
  } finally {
    signalGroup(process.pid, 'SIGKILL'); // what the leader left behind in its group
    running.delete(process.pid);
  }
}

/** Gone, or a zombie its parent has not collected yet: also for a process this test did not start itself. */
export function hasEnded(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).startsWith('Z');
  } catch {
    return true;
  }
}
