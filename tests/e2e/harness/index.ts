// The end-to-end harness: each test file opens a display of its own, starts the program as often
// as it needs (each run with a fresh home) and closes the display at the end.

export { App, type AppOptions, type InvokeOutcome } from './app';
export { buildDir, productBinary, testTarget } from './build';
export { damageTable, databaseFile, holdWriteLock, prepareDatabase, selectFromDatabase } from './database';
export { useDisplay } from './display';
export { freshHome, openDisplay, type Display, type Home } from './environment';
export { hasEnded, start, stop, type Started } from './processes';
export { byId, expectPath, expectValue, fillLine, lineRow, pickOption, replaceText } from './forms';
export {
  documentStamp,
  downloadPdf,
  seedDocumentLines,
  seedDocumentParties,
  workedDocumentLines,
  type DocumentLine,
} from './preview';
export { RealInput, type RealStep, type ScreenPoint } from './real-input';
export { expectTexts, pageTexts, textLines, type TextLines } from './texts';
export { useSession, type Session } from './session';
export { sleep, waitUntil, withTimeout } from './time';
