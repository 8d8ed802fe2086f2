/** A stored status as badges and tabs show it, the first letter capitalised: "Draft", "Invoiced". */
export function capitalisedStatus(status: string): string {
  return status.charAt(0).toUpperCase() + status.slice(1);
}
