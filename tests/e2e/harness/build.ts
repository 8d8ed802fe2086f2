// Where the built programs are: $QUORVEX_BUILD_DIR (the Makefile sets it), else ./build.

import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';

export const buildDir = resolve(process.env.QUORVEX_BUILD_DIR ?? 'build');

export function builtProgram(relative: string): string {
  const path = join(buildDir, relative);
  if (!existsSync(path)) throw new Error(`${path} is missing: build first (make native BUILD=${buildDir})`);
  return path;
}

export const testTarget = () => builtProgram('native/quorvex-e2e');
export const productBinary = () => builtProgram('native/quorvex');
export const sqlBridge = () => builtProgram('native/schema/sql-bridge');
