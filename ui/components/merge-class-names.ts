import { clsx, type ClassValue } from 'clsx';
import { twMerge } from 'tailwind-merge';

/** Joins class names and lets a later class override an earlier one of the same kind (height, padding, colour…). */
export function mergeClassNames(...classes: ClassValue[]): string {
  return twMerge(clsx(classes));
}
