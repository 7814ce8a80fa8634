// Includes the one header named by KALVERO_HEADER; built for each layer to
// show which headers that layer can reach.
#include KALVERO_HEADER
