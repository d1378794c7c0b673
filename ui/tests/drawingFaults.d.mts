export function drawingFaults(riotIds: string[]): string[];
