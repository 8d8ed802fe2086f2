// The categories a new database is seeded with, as the categories screen lists them (name, type,
// kind, order): expense and income interleaved by their order.

export const firstSeededCategoryRows = [
  ['Rent & Office', 'expense', 'System', '1'],
  ['Sales Revenue', 'income', 'System', '1'],
  ['Salaries & Wages', 'expense', 'System', '2'],
  ['Services Revenue', 'income', 'System', '2'],
  ['Fuel & Transport', 'expense', 'System', '3'],
  ['Interest Income', 'income', 'System', '3'],
];

export const lastSeededCategoryRow = ['Other Expenses', 'expense', 'System', '14'];
