// What the interface takes from the PDF library at run time: the renderer. Its elements are plain
// names (`@react-pdf/primitives`) that the templates import directly.
export { pdf } from '@react-pdf/renderer';
