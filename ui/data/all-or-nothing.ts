import { executeSql, type SqlValue } from './database';

/** One statement of a write, with its values in the order of its placeholders. */
export interface Statement {
  sql: string;
  params: readonly SqlValue[];
}

/**
 * Sends the statements as one text, their values in order. The SQL command set runs a text of
 * several statements as one transaction: the write is all or nothing, also when the program dies
 * between two of them.
 */
export function executeAllOrNothing(statements: readonly Statement[]): Promise<void> {
  return executeSql(
    statements.map((statement) => statement.sql).join(';\n'),
    statements.flatMap((statement) => statement.params),
  );
}
